#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace sys {

// An SDL window made the child of another program's X window, through the X
// connection SDL draws on. SDL counts window positions from the desktop's
// corner, so the child is placed and sized here, within its parent, and
// never moved through SDL. SDL hands over the X events of its connection
// while a child lives: the host's messages and the child's destruction are
// read from them. Main thread only.
class XChildWindow {
 public:
  // What an X event means to the child.
  struct Event {
    enum class Kind : uint8_t { Nothing, HostMessage, Destroyed };
    Kind kind = Kind::Nothing;
    uint32_t code = 0;
    uint64_t first = 0;
    int64_t second = 0;
  };

  // Makes `window` (hidden, drawn through X) a child at the top-left corner
  // of the X window `parent`, of its client size. Nothing when the window is
  // not drawn through X or the parent is gone, with a log line.
  static std::optional<XChildWindow> Adopt(SDL_Window* window, unsigned long parent);

  // In the parent's coordinates.
  void MoveTo(int32_t x, int32_t y) const;
  void Resize(int32_t width, int32_t height) const;
  // The keyboard goes to the child; back to the parent should the child go.
  void TakeFocus() const;
  // Waits until the server has carried out every request sent so far, so
  // that errors they cause are handled now.
  void Sync() const;
  // An event of SDL_SYSWMEVENT.
  Event Read(const SDL_SysWMmsg& message) const;

 private:
  XChildWindow(void* display, unsigned long window, unsigned long messageType)
      : mDisplay(display), mWindow(window), mMessageType(messageType) {}

  void* mDisplay;  // SDL's Display
  unsigned long mWindow;
  unsigned long mMessageType;  // the atom of kXHostMessageType
};

}  // namespace sys
