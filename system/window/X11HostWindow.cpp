/*
 * Opens a separate connection to the X display to check that the window embedding the game exists
 * and to send it client messages. Open refuses when SDL would choose a video driver other than
 * X11. It then turns on X error catching and display-loss watching, and reports through Outcome
 * how far it got. On success SDL is pinned to the x11 driver.
 */
#include "system/window/X11HostWindow.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <strings.h>

#include <cstdlib>

#include "system/window/DisplayLoss.h"
#include "system/window/XHostProtocol.h"
#include "system/window/XlibAccess.h"

namespace sys {
namespace {

// Values are cut to the low 32 bits, the width of one word in a format-32 client message.
constexpr uint32_t kWordMask = 0xFFFFFFFFu;

template <typename Function>
Function Xlib(const char* name) {
  return reinterpret_cast<Function>(XlibFunction(name));
}

// SDL opens the X display unless its video driver is set to another one.
bool SdlWouldUseX11() {
  // The environment variable overrides SDL's hint. When neither is set, or the value is empty, SDL
  // uses its default, counted here as X.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver) driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !driver || *driver == '\0' || strcasecmp(driver, "x11") == 0;
}

}  // namespace

std::unique_ptr<X11HostWindow> X11HostWindow::Open(uint32_t xid, Outcome& outcome) {
  outcome = Outcome::NotX11;
  static const auto openDisplay = Xlib<decltype(&XOpenDisplay)>("XOpenDisplay");
  static const auto internAtom = Xlib<decltype(&XInternAtom)>("XInternAtom");
  static const auto closeDisplay = Xlib<decltype(&XCloseDisplay)>("XCloseDisplay");
  if (!SdlWouldUseX11() || !openDisplay || !internAtom || !closeDisplay) return nullptr;
  Display* display = openDisplay(nullptr);
  if (!display) return nullptr;
  CatchXErrors();
  WatchXConnectionForLoss(display);
  outcome = Outcome::NoWindow;
  const Atom messageType = internAtom(display, kXHostMessageType, False);
  std::unique_ptr<X11HostWindow> host(new X11HostWindow(display, xid, messageType));
  // An xid of 0, or a window reporting zero width, counts as absent; destroying host then closes
  // the display.
  if (xid == 0 || !host->Exists()) return nullptr;
  outcome = Outcome::Found;
  // SDL is set to draw through X, the same way the host window is drawn.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return host;
}

X11HostWindow::X11HostWindow(void* display, unsigned long window, unsigned long messageType)
    : mDisplay(display), mWindow(window), mMessageType(messageType) {}

X11HostWindow::~X11HostWindow() {
  static const auto closeDisplay = Xlib<decltype(&XCloseDisplay)>("XCloseDisplay");
  closeDisplay(static_cast<Display*>(mDisplay));
}

bool X11HostWindow::Exists() const { return ClientWidth() > 0; }

// A window that is gone answers with an error, which CatchXErrors logs.
int32_t X11HostWindow::ClientWidth() const {
  static const auto getAttributes = Xlib<decltype(&XGetWindowAttributes)>("XGetWindowAttributes");
  XWindowAttributes attributes{};
  if (!getAttributes(static_cast<Display*>(mDisplay), mWindow, &attributes)) return 0;
  return attributes.width;
}

int64_t X11HostWindow::Send(uint32_t code, uint64_t first, int64_t second) {
  Post(code, first, second);
  // Send cannot wait for an answer over X, so it posts the message and always returns 0.
  return 0;
}

void X11HostWindow::Post(uint32_t code, uint64_t first, int64_t second) {
  static const auto sendEvent = Xlib<decltype(&XSendEvent)>("XSendEvent");
  static const auto flush = Xlib<decltype(&XFlush)>("XFlush");
  XEvent event{};
  XClientMessageEvent& message = event.xclient;
  message.type = ClientMessage;
  message.window = mWindow;
  message.message_type = mMessageType;
  message.format = 32;
  message.data.l[0] = code & kWordMask;
  // A first of 0x100000002 arrives as 2, and a second of -1 arrives as 0xFFFFFFFF.
  message.data.l[1] = static_cast<long>(first & kWordMask);
  message.data.l[2] = static_cast<long>(static_cast<uint64_t>(second) & kWordMask);
  auto* display = static_cast<Display*>(mDisplay);
  sendEvent(display, mWindow, False, NoEventMask, &event);
  // The flush sends the event now instead of leaving it in Xlib's output buffer.
  flush(display);
}

}  // namespace sys
