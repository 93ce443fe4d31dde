/*
 * Keeps one window source in a function-local static; MakeNativeMainWindow calls it when set,
 * otherwise creates the SDL main window for the host.
 */
#include "system/window/NativeWindowSource.h"

#include "system/window/SdlWindow.h"

namespace {

NativeWindowSource& Source() {
  static NativeWindowSource source;
  return source;
}

}  // namespace

void SetNativeWindowSource(NativeWindowSource source) { Source() = std::move(source); }

std::unique_ptr<sys::NativeWindow> MakeNativeMainWindow(const sys::HostWindow* host) {
  if (Source()) return Source()();
  return sys::CreateSdlMainWindow(host, sys::kMainWindowTitle, sys::kMainWindowWidth, sys::kMainWindowHeight);
}
