#include "system/window/DisplayLoss.h"

#include <SDL_syswm.h>

#include <atomic>

#include "system/os/LayerLog.h"
#include "system/window/XlibAccess.h"

namespace sys {
namespace {

using SetIOErrorHandler = decltype(&XSetIOErrorHandler);
using SetIOErrorExitHandler = decltype(&XSetIOErrorExitHandler);

// Xlib may report the same loss again from later calls: it is logged and
// read once.
std::atomic<bool> gDisplayLost{false};
std::atomic<bool> gCloseWanted{false};

int NoteBrokenDisplay(Display*) {
  NoteDisplayLost();
  return 0;
}

// Returning, instead of ending the process, is what lets Xlib carry on.
void CarryOnWithoutDisplay(Display*, void*) {}

}  // namespace

void WatchForDisplayLoss(SDL_Window* window) {
  gDisplayLost.store(false);
  gCloseWanted.store(false);
  XHandles handles;
  if (XHandlesOf(window, handles)) WatchXConnectionForLoss(handles.display);
}

void WatchXConnectionForLoss(void* display) {
  auto setHandler = reinterpret_cast<SetIOErrorHandler>(XlibFunction("XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<SetIOErrorExitHandler>(XlibFunction("XSetIOErrorExitHandler"));
  if (!setHandler || !setExitHandler) {
    WriteLog("This Xlib ends the program at once should the display go away");
    return;
  }
  setHandler(NoteBrokenDisplay);
  setExitHandler(static_cast<Display*>(display), CarryOnWithoutDisplay, nullptr);
}

void NoteDisplayLost() {
  if (gDisplayLost.exchange(true)) return;
  WriteLog("The display has gone away: the game closes");
  gCloseWanted.store(true);
}

bool IsDisplayLost() { return gDisplayLost.load(); }

bool TakeDisplayLoss() { return gCloseWanted.exchange(false); }

}  // namespace sys
