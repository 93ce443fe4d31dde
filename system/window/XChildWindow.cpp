/*
 * Puts an SDL window that is drawn through X inside another program's X window, and drives it
 * there with Xlib functions looked up at run time. Adopt takes SDL's Display and Window and sizes
 * the window from the host's attributes. It then reparents the window, syncs, and turns on SDL's
 * window-manager events so that Read can later pick the host's client messages and the child's
 * destruction out of them. MoveTo, Resize and TakeFocus each flush after their request so that it
 * reaches the server at once, while Sync waits for the server to finish.
 */
#include "system/window/XChildWindow.h"

#include <SDL_syswm.h>

#include "system/os/LayerLog.h"
#include "system/window/XHostProtocol.h"
#include "system/window/XlibAccess.h"

namespace sys {
namespace {

// Casts the looked-up symbol to the Xlib function's own type; every caller keeps the result in a
// function-local static, so each name is looked up once.
template <typename Function>
Function Xlib(const char* name) {
  return reinterpret_cast<Function>(XlibFunction(name));
}

// The words of a client message travel as 32 bits; Xlib widens them with
// their sign.
uint32_t Word(long value) { return static_cast<uint32_t>(value); }

}  // namespace

std::optional<XChildWindow> XChildWindow::Adopt(SDL_Window* window, unsigned long parent) {
  XHandles handles;
  if (!XHandlesOf(window, handles)) {
    WriteLog("The game's window is not drawn through X: it cannot go inside the host window");
    return std::nullopt;
  }
  // Set before any request on the host's window, so that an error from it, such as the host
  // destroying its window meanwhile, is logged instead of ending the process.
  CatchXErrors();
  static const auto getAttributes = Xlib<decltype(&XGetWindowAttributes)>("XGetWindowAttributes");
  static const auto reparent = Xlib<decltype(&XReparentWindow)>("XReparentWindow");
  static const auto sync = Xlib<decltype(&XSync)>("XSync");
  static const auto internAtom = Xlib<decltype(&XInternAtom)>("XInternAtom");
  auto* display = static_cast<Display*>(handles.display);
  XWindowAttributes host{};
  // A zero status means the server could not tell the attributes, so the host window is taken as
  // gone.
  if (!getAttributes(display, parent, &host)) {
    WriteLog("The host window 0x%lx is gone before the game's window could go inside it", parent);
    return std::nullopt;
  }
  // Sized while it is still the desktop's: SDL then knows its size, and
  // moves it nowhere once it is the host's.
  SDL_SetWindowSize(window, host.width, host.height);
  // Placed at (0, 0) in the parent's coordinates, the top-left corner of the host.
  reparent(display, handles.window, parent, 0, 0);
  // Waits until the reparent is carried out, so that an error it causes is logged now, through the
  // handler set above; False keeps the queued events for SDL.
  sync(display, False);
  // Without this, SDL drops the X events of its connection, and Read would never be given the
  // host's messages or the child's destruction.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // only_if_exists is False, so the atom is created when the server does not know the name yet.
  return XChildWindow(display, handles.window, internAtom(display, kXHostMessageType, False));
}

void XChildWindow::MoveTo(int32_t x, int32_t y) const {
  static const auto move = Xlib<decltype(&XMoveWindow)>("XMoveWindow");
  static const auto flush = Xlib<decltype(&XFlush)>("XFlush");
  move(static_cast<Display*>(mDisplay), mWindow, x, y);
  flush(static_cast<Display*>(mDisplay));
}

void XChildWindow::Resize(int32_t width, int32_t height) const {
  static const auto resize = Xlib<decltype(&XResizeWindow)>("XResizeWindow");
  static const auto flush = Xlib<decltype(&XFlush)>("XFlush");
  resize(static_cast<Display*>(mDisplay), mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
  flush(static_cast<Display*>(mDisplay));
}

void XChildWindow::TakeFocus() const {
  static const auto setFocus = Xlib<decltype(&XSetInputFocus)>("XSetInputFocus");
  static const auto flush = Xlib<decltype(&XFlush)>("XFlush");
  setFocus(static_cast<Display*>(mDisplay), mWindow, RevertToParent, CurrentTime);
  flush(static_cast<Display*>(mDisplay));
}

void XChildWindow::Sync() const {
  static const auto sync = Xlib<decltype(&XSync)>("XSync");
  sync(static_cast<Display*>(mDisplay), False);
}

XChildWindow::Event XChildWindow::Read(const SDL_SysWMmsg& message) const {
  Event event;
  if (message.subsystem != SDL_SYSWM_X11) return event;
  const XEvent& x = message.msg.x11.event;
  // Only the child's own destruction counts; a DestroyNotify for any other window on the
  // connection gives Nothing.
  if (x.type == DestroyNotify && x.xdestroywindow.window == mWindow) {
    event.kind = Event::Kind::Destroyed;
  } else if (x.type == ClientMessage && x.xclient.window == mWindow && x.xclient.message_type == mMessageType &&
             x.xclient.format == 32) {
    // Only 32-bit client messages of the protocol's type that are addressed to the child get here;
    // any other event leaves kind at Nothing.
    event.kind = Event::Kind::HostMessage;
    event.code = Word(x.xclient.data.l[0]);
    event.first = Word(x.xclient.data.l[1]);
    // Xlib sign-extends a 32-bit word into a long, so -4 arrives as a negative long; Word keeps
    // the low 32 bits (0xFFFFFFFC), and the int32_t cast turns them back into -4 before the value
    // is widened to int64_t.
    event.second = static_cast<int32_t>(Word(x.xclient.data.l[2]));
  }
  return event;
}

}  // namespace sys
