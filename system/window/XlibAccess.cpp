#include "system/window/XlibAccess.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace sys {
namespace {

// The library SDL itself loads for its X video driver.
constexpr char kXlibLibrary[] = "libX11.so.6";

}  // namespace

void* XlibFunction(const char* name) {
  static void* const library = dlopen(kXlibLibrary, RTLD_NOW | RTLD_LOCAL);
  return library ? dlsym(library, name) : nullptr;
}

bool XHandlesOf(SDL_Window* window, XHandles& out) {
  SDL_SysWMinfo info;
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
  if (!getGeometry(static_cast<Display*>(handles.display), handles.window, &root, &x, &y, &shownWidth, &shownHeight,
                   &border, &depth)) {
    return false;
  }
  width = static_cast<int32_t>(shownWidth);
  height = static_cast<int32_t>(shownHeight);
  return true;
}

}  // namespace sys
