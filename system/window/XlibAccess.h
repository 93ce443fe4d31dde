#pragma once

#include <SDL.h>

#include <cstdint>

namespace sys {

// Xlib, as SDL's X video driver loads it. The program does not link it: its
// functions are looked up when needed, so the program starts where there is
// no X at all. Xlib's own header stays out of this one, for its macros take
// ordinary names such as None and Status.

// The Xlib function of that name; null where Xlib cannot be loaded.
void* XlibFunction(const char* name);

// From the first call on, an X error (a request on a window that another
// program destroyed, say) is logged and the program carries on, where Xlib's
// own handler would end the process. Windows of other programs die when they
// will: only ever used where the game lives inside one.
void CatchXErrors();

// X's handles of an SDL window.
struct XHandles {
  void* display = nullptr;  // the Display
  unsigned long window = 0;  // the Window
};
// False when SDL does not draw the window through X.
bool XHandlesOf(SDL_Window* window, XHandles& out);

// The size of the window as the X server has it, which is what a person
// sees: after a switch to the desktop full screen that no window manager
// carried out, SDL counts the window as large as the desktop while it kept
// its size. False where the window is not drawn through X or the server
// cannot tell.
bool ReadXWindowSize(SDL_Window* window, int32_t& width, int32_t& height);

// Waits up to `milliseconds` until the X connection `display` (a Display*)
// brings something: at once when Xlib has read an event already (while it
// waited for a reply, say) or one can be read. Reads no event out of Xlib's
// queue: that is left to SDL. False where Xlib cannot be reached.
bool WaitForXInput(void* display, uint32_t milliseconds);

}  // namespace sys
