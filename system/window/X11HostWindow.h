#pragma once

#include <cstdint>
#include <memory>

#include "system/window/HostWindow.h"

namespace sys {

// A host that is a window of the X display, named by its XID (as xwininfo
// prints it). The game reaches it through a connection of its own, opened
// before SDL has a window: the host must be found at start. It exists while
// the server can tell its attributes; its messages go to it as X client
// messages (XHostProtocol.h), in order, each flushed at once. Main thread
// only, as all of Xlib.
class X11HostWindow final : public HostWindow {
 public:
  enum class Outcome : uint8_t { Found, NoWindow, NotX11 };

  // The host window `xid`; null when there is no such window (NoWindow) or
  // no X display SDL would open (NotX11: another video driver is asked for,
  // no X display can be reached, or Xlib is missing). Once found, SDL is
  // asked for its X video driver, the one that can make the game's window
  // a child of the host's.
  static std::unique_ptr<X11HostWindow> Open(uint32_t xid, Outcome& outcome);
  ~X11HostWindow() override;
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  // False once the window is gone.
  bool Exists() const;
  // 0 once the window is gone.
  int32_t ClientWidth() const override;
  // Posted like a post: an X client message cannot be answered.
  int64_t Send(uint32_t code, uint64_t first, int64_t second) override;
  void Post(uint32_t code, uint64_t first, int64_t second) override;
  unsigned long XWindow() const override { return mWindow; }

 private:
  X11HostWindow(void* display, unsigned long window, unsigned long messageType);

  void* mDisplay;  // the Display of the connection
  unsigned long mWindow;
  unsigned long mMessageType;  // the atom of kXHostMessageType
};

}  // namespace sys
