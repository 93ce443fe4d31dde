/*
 * Opens a separate Xlib connection through functions looked up by name, and uses it to send one of
 * the program's windows the close request that a window manager would send.
 */
#include "tests/support/OtherXProgram.h"

#include "system/window/XlibAccess.h"
// Last: its macros would take the names of the headers above.
#include <SDL_syswm.h>

namespace {

template <typename Function>
Function* Xlib(const char* name) {
  // The looked-up address is cast to the declared type of the Xlib function of that name.
  return reinterpret_cast<Function*>(sys::XlibFunction(name));
}

}  // namespace

OtherXProgram::OtherXProgram() : mDisplay(Xlib<decltype(XOpenDisplay)>("XOpenDisplay")(nullptr)) {}

OtherXProgram::~OtherXProgram() {
  // The display is closed only if XOpenDisplay gave one.
  if (mDisplay) Xlib<decltype(XCloseDisplay)>("XCloseDisplay")(static_cast<Display*>(mDisplay));
}

void OtherXProgram::AskToClose(unsigned long window) {
  auto* display = static_cast<Display*>(mDisplay);
  const auto internAtom = Xlib<decltype(XInternAtom)>("XInternAtom");
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(internAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  Xlib<decltype(XSendEvent)>("XSendEvent")(display, window, False, NoEventMask, &event);
  // The round trip returns only once the server has handled the send.
  SyncXDisplay(display);
}

void SyncXDisplay(void* display) { Xlib<decltype(XSync)>("XSync")(static_cast<Display*>(display), False); }
