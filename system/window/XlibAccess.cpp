/*
 * Reaches Xlib by name through dlopen and dlsym, so the program neither links against it nor needs
 * it in order to start. The library is opened on the first lookup and kept open; each helper here
 * looks its functions up through XlibFunction and returns false or does nothing when a function is
 * missing. The remaining helpers read SDL's X handles of a window, read the window's size as the
 * server has it, and wait on the X connection's descriptor without taking events from Xlib's
 * queue.
 */
#include "system/window/XlibAccess.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include "system/os/LayerLog.h"

namespace sys {
namespace {

// The library SDL itself loads for its X video driver.
constexpr char kXlibLibrary[] = "libX11.so.6";

// Called by Xlib with the error; may make no request of the server.
int LogXError(Display* display, XErrorEvent* error) {
  static const auto getErrorText = reinterpret_cast<decltype(&XGetErrorText)>(XlibFunction("XGetErrorText"));
  char text[128] = "";
  // When XGetErrorText is missing, text stays empty and the log line still carries the error,
  // request and resource codes.
  if (getErrorText) getErrorText(display, error->error_code, text, sizeof text);
  WriteLog("X error %d (%s) of request %d.%d on 0x%lx: the program carries on", error->error_code, text,
           error->request_code, error->minor_code, error->resourceid);
  // Returning, rather than exiting, lets the program carry on after the failed request.
  return 0;
}

}  // namespace

void CatchXErrors() {
  static const auto setErrorHandler = reinterpret_cast<decltype(&XSetErrorHandler)>(XlibFunction("XSetErrorHandler"));
  if (setErrorHandler) setErrorHandler(LogXError);
}

void* XlibFunction(const char* name) {
  // Opened once, at the first call, and never closed; RTLD_LOCAL keeps its symbols out of the
  // global scope, so only dlsym reaches them. A failed open stays failed, and every later call
  // returns null.
  static void* const library = dlopen(kXlibLibrary, RTLD_NOW | RTLD_LOCAL);
  return library ? dlsym(library, name) : nullptr;
}

bool XHandlesOf(SDL_Window* window, XHandles& out) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version is filled in first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  out.display = info.info.x11.display;
  out.window = info.info.x11.window;
  return true;
}

bool ReadXWindowSize(SDL_Window* window, int32_t& width, int32_t& height) {
  XHandles handles;
  if (!XHandlesOf(window, handles)) return false;
  static const auto getGeometry = reinterpret_cast<decltype(&XGetGeometry)>(XlibFunction("XGetGeometry"));
  if (!getGeometry) return false;
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned int shownWidth = 0;
  unsigned int shownHeight = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  // Only width and height are used; root, position, border and depth are read because XGetGeometry
  // requires somewhere to store them.
  if (!getGeometry(static_cast<Display*>(handles.display), handles.window, &root, &x, &y, &shownWidth, &shownHeight,
                   &border, &depth)) {
    return false;
  }
  width = static_cast<int32_t>(shownWidth);
  height = static_cast<int32_t>(shownHeight);
  return true;
}

bool WaitForXInput(void* display, uint32_t milliseconds) {
  static const auto eventsQueued = reinterpret_cast<decltype(&XEventsQueued)>(XlibFunction("XEventsQueued"));
  static const auto connectionNumber =
      reinterpret_cast<decltype(&XConnectionNumber)>(XlibFunction("XConnectionNumber"));
  if (!eventsQueued || !connectionNumber) return false;
  auto* connection = static_cast<Display*>(display);
  // Sends what Xlib holds back first, as SDL's own wait does, and reads what has come.
  if (eventsQueued(connection, QueuedAfterFlush) > 0) return true;
  // Nothing was queued, so the pump waits on the connection's descriptor for up to the given time.
  // The poll's result is not checked, so a timeout, readable input and a poll error all return
  // true.
  pollfd readable{connectionNumber(connection), POLLIN, 0};
  poll(&readable, 1, static_cast<int>(milliseconds));
  return true;
}

}  // namespace sys
