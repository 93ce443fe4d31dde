/*
 * Opens an X window made of a strip the host draws in and a child area the game puts its window
 * into, and carries messages between the host and the game. Next drains the X queue through
 * Translate, which turns command keys, the close box and client messages sent to the area into
 * host events; event texts arrive in pieces that mTexts joins. Commands, echoes and the close
 * request go the other way as client messages to the game's window, found as the last child of the
 * area. Once DestroyGameArea has run, nothing more can be sent.
 */
#include "tools/gamehost/GameHostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>

#include "system/window/XHostProtocol.h"

namespace {

// The first data word of each message carries one of these codes: kHostText marks text pieces from
// the game and commands to it, kEcho a token the game sends back.
constexpr long kHostText = 1024;  // a piece of an event text; a host command
constexpr long kEcho = 1026;      // handed straight back by the game
constexpr unsigned long kStripColour = 0x203A5C;
constexpr unsigned long kStripTextColour = 0xF0F0E0;
constexpr char kTitle[] = "quorvane host";
constexpr char kKeys[] = "Keys 1-9 and 0: host commands 1-10; q: close";

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// The game's window may go at any moment: a request that finds it gone is
// reported, and the host carries on.
int ReportXError(Display* display, XErrorEvent* error) {
  // Starts empty, so the report prints even if no error text is found.
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "gamehost: X error %s on 0x%lx\n", text, error->resourceid);
  // Returning lets the program go on instead of ending as Xlib's default handler would.
  return 0;
}

// Keys 1 to 9 ask for commands 1 to 9, key 0 for command 10.
uint32_t CommandOfKey(KeySym key) {
  // Keysyms XK_0 to XK_9 are consecutive, so XK_3 - XK_0 is 3; any other key gives 0, no command.
  if (key >= XK_1 && key <= XK_9) return static_cast<uint32_t>(key - XK_0);
  return key == XK_0 ? 10 : 0;
}

}  // namespace

std::unique_ptr<GameHostWindow> GameHostWindow::Open(std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    error = "no X display to open (is DISPLAY set?)";
    return nullptr;
  }
  // Set before any request, since requests on the game's window can fail.
  XSetErrorHandler(ReportXError);
  const int screen = DefaultScreen(display);
  // The frame is as tall as strip and area together; the area sits below the strip at y
  // kStripHeight.
  const Window frame = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kAreaWidth,
                                           kStripHeight + kAreaHeight, 0, 0, kStripColour);
  const Window area = XCreateSimpleWindow(display, frame, 0, kStripHeight, kAreaWidth, kAreaHeight, 0, 0,
                                          BlackPixel(display, screen));
  XStoreName(display, frame, kTitle);
  // Only the frame selects input; the client messages aimed at the area come whatever its mask.
  XSelectInput(display, frame, ExposureMask | KeyPressMask | ButtonPressMask);
  std::unique_ptr<GameHostWindow> window(new GameHostWindow(display, frame, area));
  // The constructor interned this atom; XSetWMProtocols needs its address.
  Atom closeBox = window->mDeleteWindow;
  XSetWMProtocols(display, frame, &closeBox, 1);
  XMapWindow(display, area);
  XMapWindow(display, frame);
  // Waits until the server has made and mapped both windows, so the area's ID can be handed to the
  // game straight away.
  XSync(display, False);
  return window;
}

GameHostWindow::GameHostWindow(void* display, unsigned long frame, unsigned long area)
    : mDisplay(display), mFrame(frame), mArea(area) {
  Display* x = AsDisplay(display);
  // Atoms are interned once here, with False creating any that do not exist yet.
  mMessageType = XInternAtom(x, sys::kXHostMessageType, False);
  mProtocols = XInternAtom(x, "WM_PROTOCOLS", False);
  mDeleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
}

GameHostWindow::~GameHostWindow() {
  // Destroying the frame takes the area and any window in it too, before the connection closes.
  XDestroyWindow(AsDisplay(mDisplay), mFrame);
  XCloseDisplay(AsDisplay(mDisplay));
}

// The connection's file descriptor, for waiting on X events alongside other input.
int GameHostWindow::Connection() const { return ConnectionNumber(AsDisplay(mDisplay)); }

bool GameHostWindow::Next(Event& out) {
  Display* display = AsDisplay(mDisplay);
  // Reads only events already pending, so it never blocks. Events that make no host event are
  // consumed, and false means the queue emptied.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (Translate(&event, out)) return true;
  }
  return false;
}

bool GameHostWindow::Translate(const void* xevent, Event& out) {
  const XEvent& event = *static_cast<const XEvent*>(xevent);
  // Starts as Nothing, so a case that sets no kind returns false.
  out = Event();
  switch (event.type) {
    case Expose:
      // Redraws once, on the last Expose of a series.
      if (event.xexpose.count == 0) DrawStrip();
      return false;
    case ButtonPress:
      // A click on the strip takes the keyboard back from the game.
      XSetInputFocus(AsDisplay(mDisplay), mFrame, RevertToParent, CurrentTime);
      return false;
    case KeyPress: {
      KeySym key = NoSymbol;
      char typed[8];
      // Only the keysym is used; typed is a scratch buffer.
      XLookupString(const_cast<XKeyEvent*>(&event.xkey), typed, sizeof typed, &key, nullptr);
      if (key == XK_q || key == XK_Escape) {
        out.kind = Event::Kind::Close;
      } else if (const uint32_t command = CommandOfKey(key)) {
        out.kind = Event::Kind::Command;
        out.number = command;
      }
      return out.kind != Event::Kind::Nothing;
    }
    case ClientMessage: {
      const XClientMessageEvent& message = event.xclient;
      if (message.window == mFrame && message.message_type == mProtocols &&
          static_cast<Atom>(message.data.l[0]) == mDeleteWindow) {
        out.kind = Event::Kind::Close;
        return true;
      }
      // Texts and echoes count only when sent to the area, with the host message type and 32-bit
      // data.
      if (message.window != mArea || message.message_type != mMessageType || message.format != 32) return false;
      const auto code = static_cast<uint32_t>(message.data.l[0]);
      const auto first = static_cast<uint32_t>(message.data.l[1]);
      const auto second = static_cast<uint32_t>(message.data.l[2]);
      // Add joins the pieces and gives true with out.text filled once a whole text has come; a
      // piece that ends nothing gives no event.
      if (code == kHostText && mTexts.Add(first, second, out.text)) {
        out.kind = Event::Kind::Text;
      } else if (code == kEcho) {
        out.kind = Event::Kind::Echo;
        out.number = first;
      }
      return out.kind != Event::Kind::Nothing;
    }
    default: return false;
  }
}

unsigned long GameHostWindow::GameWindow() const {
  // After DestroyGameArea, no game window is found and every send returns false.
  if (mArea == 0) return 0;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(AsDisplay(mDisplay), mArea, &root, &parent, &children, &count)) return 0;
  // The game's window is taken as the topmost child of the area, last in the list XQueryTree
  // returns.
  const Window game = count > 0 ? children[count - 1] : 0;
  if (children) XFree(children);
  return game;
}

// A client message of that type to the game's window, with two data words.
bool GameHostWindow::SendToGame(unsigned long type, long first, long second) {
  const Window game = GameWindow();
  if (game == 0) return false;
  // Zeroed so the words not set go out as 0.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = game;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = second;
  // With no event mask the message goes to the client that made the game's window; the flush sends
  // it at once.
  XSendEvent(AsDisplay(mDisplay), game, False, NoEventMask, &event);
  XFlush(AsDisplay(mDisplay));
  return true;
}

bool GameHostWindow::SendCommand(uint32_t command) { return SendToGame(mMessageType, kHostText, command); }

bool GameHostWindow::SendEcho(uint32_t token) { return SendToGame(mMessageType, kEcho, token); }

bool GameHostWindow::AskGameToClose() {
  // Mimics a window manager's close request: WM_PROTOCOLS with WM_DELETE_WINDOW and a timestamp.
  return SendToGame(mProtocols, static_cast<long>(mDeleteWindow), CurrentTime);
}

void GameHostWindow::DestroyGameArea() {
  if (mArea == 0) return;
  XDestroyWindow(AsDisplay(mDisplay), mArea);
  XFlush(AsDisplay(mDisplay));
  mArea = 0;
}

void GameHostWindow::ShowLastText(const std::string& text) {
  mLastText = text;
  DrawStrip();
}

void GameHostWindow::DrawStrip() {
  Display* display = AsDisplay(mDisplay);
  // A graphics context is made and freed on every draw; the two lines of text sit at baselines 16
  // and 32.
  GC gc = XCreateGC(display, mFrame, 0, nullptr);
  XSetForeground(display, gc, kStripColour);
  XFillRectangle(display, mFrame, gc, 0, 0, kAreaWidth, kStripHeight);
  XSetForeground(display, gc, kStripTextColour);
  // sizeof kKeys - 1 leaves out the terminating null.
  XDrawString(display, mFrame, gc, 8, 16, kKeys, sizeof kKeys - 1);
  const std::string last = "Last from the game: " + mLastText;
  XDrawString(display, mFrame, gc, 8, 32, last.data(), static_cast<int>(last.size()));
  XFreeGC(display, gc);
  XFlush(display);
}
