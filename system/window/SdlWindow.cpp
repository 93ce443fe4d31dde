#include "system/window/SdlWindow.h"

#include <algorithm>
#include <cstring>

#include "system/os/LayerLog.h"
#include "system/window/CodePage1252.h"
#include "system/window/DisplayLoss.h"
#include "system/window/FramePresentation.h"
#include "system/window/HostWindow.h"
#include "system/window/SdlKeys.h"
#include "system/window/XlibAccess.h"

namespace sys {
namespace {

// Drivers that draw nowhere a person could see.
bool IsHeadlessDriver(const char* driver) {
  return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

MouseButton ButtonFromSdl(uint8_t button, bool& known) {
  known = true;
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::Extra1;
    case SDL_BUTTON_X2: return MouseButton::Extra2;
  }
  known = false;
  return MouseButton::Left;
}

uint32_t MessageBoxFlags(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::None: break;
  }
  return SDL_MESSAGEBOX_INFORMATION;
}

// Left Alt with a key types nothing (the key is a command); right Alt and
// Control with Alt are how many layouts type characters.
bool TypingIsCommand() {
  SDL_Keymod modifiers = SDL_GetModState();
  return (modifiers & KMOD_LALT) && !(modifiers & KMOD_CTRL);
}

InputEvent Pointer(InputKind kind, int32_t x, int32_t y) {
  InputEvent input;
  input.kind = kind;
  input.x = x;
  input.y = y;
  return input;
}

InputEvent Simple(InputKind kind) {
  InputEvent input;
  input.kind = kind;
  return input;
}

}  // namespace

bool OpenSdlVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  WriteLog("Cannot open the display: %s", SDL_GetError());
  return false;
}

void CloseSdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool ShowSdlMessageBox(SDL_Window* owner, const std::string& titleUtf8, const std::string& textUtf8,
                       MessageBoxIcon icon) {
  if (!OpenSdlVideo()) return false;
  bool shown = !IsHeadlessDriver(SDL_GetCurrentVideoDriver()) &&
               SDL_ShowSimpleMessageBox(MessageBoxFlags(icon), titleUtf8.c_str(), textUtf8.c_str(), owner) == 0;
  CloseSdlVideo();
  return shown;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& titleUtf8, int32_t width, int32_t height) {
  if (!OpenSdlVideo()) return nullptr;
  SDL_Window* window = SDL_CreateWindow(titleUtf8.c_str(), 0, 0, width, height, SDL_WINDOW_HIDDEN);
  if (!window) {
    WriteLog("Cannot create the main window: %s", SDL_GetError());
    CloseSdlVideo();
    return nullptr;
  }
  SDL_StartTextInput();
  ChooseFramePresentation();
  WatchForDisplayLoss(window);
  return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

std::unique_ptr<SdlWindow> SdlWindow::CreateChild(const std::string& titleUtf8, unsigned long parent) {
  std::unique_ptr<SdlWindow> window = Create(titleUtf8, kMainWindowWidth, kMainWindowHeight);
  if (!window) return nullptr;
  window->mXChild = XChildWindow::Adopt(window->mWindow, parent);
  if (!window->mXChild) return nullptr;
  window->RefreshGeometry();
  return window;
}

SdlWindow::SdlWindow(SDL_Window* window) : mWindow(window) {
  XHandles handles;
  if (XHandlesOf(window, handles)) mXDisplay = handles.display;
  RefreshGeometry();
  ReadRefreshRate();
}

// The rate of the display the window is on; SDL reports 0 where it does not know.
void SdlWindow::ReadRefreshRate() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(mWindow);
  const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  const uint32_t before = mPacer.GetRefreshRate();
  mPacer.SetRefreshRate(known ? static_cast<uint32_t>(mode.refresh_rate) : 0);
  if (mPacer.GetRefreshRate() != before) WriteLog("The display refreshes %u times a second", mPacer.GetRefreshRate());
}

// After the display went away the window and the video subsystem are left to
// the end of the process: SDL would wait for ever for the window to be hidden.
// A child window that its parent took down is left alone as well: nothing
// more is asked of a window that is gone. A child that lives is destroyed at
// once, so that an error, should its parent have gone meanwhile, comes while
// it is still caught.
SdlWindow::~SdlWindow() {
  GiveBackPixels();
  if (IsDisplayLost() || mXChildGone) return;
  SDL_DestroyWindow(mWindow);
  if (mXChild) mXChild->Sync();
  CloseSdlVideo();
}

void SdlWindow::ReadInput(std::vector<InputEvent>& out) {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (event.type == SDL_SYSWMEVENT) {
      ReadXEvent(event, out);
    } else {
      Translate(event, out);
    }
  }
  if (TakeDisplayLoss()) out.push_back(Simple(InputKind::CloseRequested));
  RefreshGeometry();
}

// SDL's wait pumps the events itself, twice, before it waits, and every pump
// reads the X connection several times, though the pass after the wait pumps
// them anyway. Over X the wait only looks whether anything has come for the
// window, so a pass reads its input once: what SDL holds already, or Xlib
// read already, ends it at once, and what arrives ends it as it arrives.
// A display that went away is left to SDL.
void SdlWindow::WaitForInput(uint32_t milliseconds) {
  if (mXDisplay && !IsDisplayLost()) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || WaitForXInput(mXDisplay, milliseconds)) return;
  }
  SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
}

void SdlWindow::Translate(const SDL_Event& event, std::vector<InputEvent>& out) const {
  bool known = false;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      out.push_back(Pointer(InputKind::PointerMoved, event.motion.x, event.motion.y));
      MapPointer(out.back());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      InputEvent input = Pointer(event.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonPressed : InputKind::ButtonReleased,
                                 event.button.x, event.button.y);
      input.button = ButtonFromSdl(event.button.button, known);
      MapPointer(input);
      if (known) out.push_back(input);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode code = KeyCodeFromSdl(event.key.keysym);
      if (code.virtualKey == 0) break;
      InputEvent input = Simple(event.type == SDL_KEYDOWN ? InputKind::KeyPressed : InputKind::KeyReleased);
      input.virtualKey = code.virtualKey;
      input.modifiers = code.modifiers;
      out.push_back(input);
      break;
    }
    case SDL_TEXTINPUT:
      if (!TypingIsCommand()) {
        InputEvent input = Simple(InputKind::Text);
        input.text = event.text.text;
        out.push_back(input);
      }
      break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window, out); break;
    case SDL_DISPLAYEVENT: out.push_back(Simple(InputKind::DisplayChanged)); break;
    case SDL_QUIT: out.push_back(Simple(InputKind::CloseRequested)); break;
  }
}

// Only a child window asks for the X events.
void SdlWindow::ReadXEvent(const SDL_Event& event, std::vector<InputEvent>& out) {
  if (!mXChild || !event.syswm.msg) return;
  const XChildWindow::Event read = mXChild->Read(*event.syswm.msg);
  if (read.kind == XChildWindow::Event::Kind::HostMessage) {
    InputEvent input = Simple(InputKind::HostMessage);
    input.hostCode = read.code;
    input.hostFirst = read.first;
    input.hostSecond = read.second;
    out.push_back(input);
  } else if (read.kind == XChildWindow::Event::Kind::Destroyed && !mXChildGone) {
    WriteLog("The host window has taken the game's window down with it: the game quits");
    mXChildGone = true;
    out.push_back(Simple(InputKind::Destroyed));
  }
}

void SdlWindow::TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out) const {
  if (event.windowID != SDL_GetWindowID(mWindow)) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_ENTER: out.push_back(Simple(InputKind::PointerEntered)); break;
    case SDL_WINDOWEVENT_LEAVE: out.push_back(Simple(InputKind::PointerLeft)); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(Simple(InputKind::FocusGained)); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(Simple(InputKind::FocusLost)); break;
    case SDL_WINDOWEVENT_MINIMIZED: out.push_back(Simple(InputKind::Minimised)); break;
    case SDL_WINDOWEVENT_RESTORED: out.push_back(Simple(InputKind::Restored)); break;
    case SDL_WINDOWEVENT_EXPOSED: out.push_back(Simple(InputKind::Exposed)); break;
    case SDL_WINDOWEVENT_CLOSE: out.push_back(Simple(InputKind::CloseRequested)); break;
  }
}

void SdlWindow::SetTitle(const std::string& utf8) { SDL_SetWindowTitle(mWindow, utf8.c_str()); }

void SdlWindow::Show() { SDL_ShowWindow(mWindow); }

void SdlWindow::Raise() {
  if (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(mWindow);
  SDL_ShowWindow(mWindow);
  SDL_RaiseWindow(mWindow);
}

void SdlWindow::TakeFocus() {
  if (mXChild) {
    mXChild->TakeFocus();
  } else {
    SDL_SetWindowInputFocus(mWindow);
  }
}

void SdlWindow::SetMouseCapture(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

void SdlWindow::ShowCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlWindow::WarpCursor(int32_t x, int32_t y) {
  if (mFrameFitted) mFit.FromFrame(x, y);
  SDL_WarpMouseInWindow(mWindow, x, y);
}

bool SdlWindow::SetClipboard(const std::string& utf8) { return SDL_SetClipboardText(utf8.c_str()) == 0; }

bool SdlWindow::GetClipboard(std::string& utf8) {
  if (!SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  utf8 = text;
  SDL_free(text);
  return true;
}

bool SdlWindow::ShowMessageBox(const std::string& titleUtf8, const std::string& textUtf8, MessageBoxIcon icon) {
  return ShowSdlMessageBox(mWindow, titleUtf8, textUtf8, icon);
}

void SdlWindow::MapPointer(InputEvent& input) const {
  if (mFrameFitted) mFit.ToFrame(input.x, input.y);
}

void SdlWindow::RefreshGeometry() {
  Geometry geometry;
  SDL_GetWindowSize(mWindow, &geometry.clientWidth, &geometry.clientHeight);
  SDL_GetWindowPosition(mWindow, &geometry.originX, &geometry.originY);
  if (SDL_GetWindowBordersSize(mWindow, &geometry.borderTop, &geometry.borderLeft, nullptr, nullptr) != 0) {
    geometry.borderTop = geometry.borderLeft = 0;
  }
  int display = std::max(SDL_GetWindowDisplayIndex(mWindow), 0);
  SDL_Rect bounds{0, 0, 0, 0};
  SDL_GetDisplayBounds(display, &bounds);
  geometry.desktopWidth = bounds.w;
  geometry.desktopHeight = bounds.h;
  geometry.fullScreen = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::lock_guard guard(mGeometryMutex);
  mGeometry = geometry;
}

SdlWindow::Geometry SdlWindow::ReadGeometry() const {
  std::lock_guard guard(mGeometryMutex);
  return mGeometry;
}

void SdlWindow::GetClientSize(int32_t& width, int32_t& height) const {
  std::lock_guard guard(mGeometryMutex);
  bool fitted = mGeometry.fullScreen && mFittedWidth > 0;
  width = fitted ? mFittedWidth : mGeometry.clientWidth;
  height = fitted ? mFittedHeight : mGeometry.clientHeight;
}

// SDL hears of a child's new size from the server.
void SdlWindow::SetClientSize(int32_t width, int32_t height) {
  if (mXChild) {
    mXChild->Resize(width, height);
    return;
  }
  SDL_SetWindowSize(mWindow, width, height);
  RefreshGeometry();
}

void SdlWindow::GetPosition(int32_t& x, int32_t& y) const {
  Geometry geometry = ReadGeometry();
  x = geometry.originX - geometry.borderLeft;
  y = geometry.originY - geometry.borderTop;
}

// A child is placed within its parent, and has no frame.
void SdlWindow::SetPosition(int32_t x, int32_t y) {
  if (mXChild) {
    mXChild->MoveTo(x, y);
    return;
  }
  Geometry geometry = ReadGeometry();
  SDL_SetWindowPosition(mWindow, x + geometry.borderLeft, y + geometry.borderTop);
  RefreshGeometry();
}

void SdlWindow::GetClientOrigin(int32_t& x, int32_t& y) const {
  Geometry geometry = ReadGeometry();
  x = geometry.originX;
  y = geometry.originY;
}

void SdlWindow::GetDesktopSize(int32_t& width, int32_t& height) const {
  Geometry geometry = ReadGeometry();
  width = geometry.desktopWidth;
  height = geometry.desktopHeight;
}

// Asked of the X server each time (a round trip), so only when a window is
// placed, never with the geometry that every pass of the event pump reads.
PixelRect SdlWindow::GetWorkArea() const {
  const int display = std::max(SDL_GetWindowDisplayIndex(mWindow), 0);
  SDL_Rect usable{0, 0, 0, 0};
  SDL_GetDisplayBounds(display, &usable);
  SDL_GetDisplayUsableBounds(display, &usable);
  return PixelRect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
}

void SdlWindow::SetDesktopFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    WriteLog("Cannot %s the desktop full screen: %s", on ? "enter" : "leave", SDL_GetError());
  }
  if (!on) ForgetFittedFrame();
  RefreshGeometry();
  ReadRefreshRate();
}

void SdlWindow::ForgetFittedFrame() {
  mFrameFitted = false;
  std::lock_guard guard(mGeometryMutex);
  mFittedWidth = 0;
  mFittedHeight = 0;
}

bool SdlWindow::IsDesktopFullScreen() const { return ReadGeometry().fullScreen; }

void SdlWindow::SetAlwaysOnTop(bool on) { SDL_SetWindowAlwaysOnTop(mWindow, on ? SDL_TRUE : SDL_FALSE); }

// A frame copied in may remake the surface: lent pixels go back first.
void SdlWindow::ShowFrame(const FrameView& frame) {
  GiveBackPixels();
  if (mXChildGone) return;
  SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
  if (!surface) {
    WriteLog("Cannot draw into the main window: %s", SDL_GetError());
    return;
  }
  mFrameFitted = IsDesktopFullScreen();
  SettleShownArea(*surface);
  mFit = FrameFit::Of(mShownWidth, mShownHeight, frame.width, frame.height, mFrameFitted);
  {
    std::lock_guard guard(mGeometryMutex);
    mFittedWidth = mFrameFitted ? frame.width : 0;
    mFittedHeight = mFrameFitted ? frame.height : 0;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  uint32_t format = surface->format->format;
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    DrawFittedFrame(frame, mFit, static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h);
  } else {
    mStaging.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    auto* staging = reinterpret_cast<uint8_t*>(mStaging.data());
    DrawFittedFrame(frame, mFit, staging, 4 * surface->w, surface->w, surface->h);
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, staging, 4 * surface->w, format,
                      surface->pixels, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(mWindow);
  mFrameShown = true;
  NoteFrameShown();
}

// Only a frame shown unscaled at the surface's own size, in a format that
// holds the frame's pixels as they are, can be drawn into the surface.
uint8_t* SdlWindow::LendPixels(int32_t width, int32_t height, int32_t& pitch, std::function<void()> giveBack,
                              std::mutex& writeGuard) {
  if (mLent || !mFrameShown || mFrameFitted || mXChildGone) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
  if (!surface || SDL_MUSTLOCK(surface) || surface->w != width || surface->h != height ||
      mShownWidth != width || mShownHeight != height) {
    return nullptr;
  }
  uint32_t format = surface->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  mLent = surface;
  mGiveBack = std::move(giveBack);
  mLentWriteGuard = &writeGuard;
  pitch = surface->pitch;
  return static_cast<uint8_t*>(surface->pixels);
}

// SDL refuses a surface it will remake (the window's size changed).
bool SdlWindow::ShowLentPixels() {
  if (!mLent || mXChildGone || SDL_UpdateWindowSurface(mWindow) != 0) return false;
  NoteFrameShown();
  return true;
}

void SdlWindow::ReturnPixels() {
  mLent = nullptr;
  mGiveBack = nullptr;
  mLentWriteGuard = nullptr;
}

void SdlWindow::GiveBackPixels() {
  std::function<void()> giveBack = std::move(mGiveBack);
  ReturnPixels();
  if (giveBack) giveBack();
}

void SdlWindow::NoteFrameShown() {
  if (!mPresentationKnown) {
    mPresentationKnown = true;
    SDL_Renderer* renderer = SDL_GetRenderer(mWindow);
    SDL_RendererInfo info;
    mPresentationWaits = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                         (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    WriteLog("Frames are shown at most at the display's rate (now %u a second), %s", mPacer.GetRefreshRate(),
             mPresentationWaits ? "each waiting for the vertical retrace" : "spaced by the program");
  }
  mPacer.FrameShown();
}

uint32_t SdlWindow::TimeUntilFrame() const { return mPresentationWaits ? 0 : mPacer.TimeUntilFrame(); }

// On the desktop full screen the window may show less than SDL's surface
// holds: only the area the X server gave the window is seen. The frame is
// fitted into that area, whatever SDL believes.
void SdlWindow::SettleShownArea(const SDL_Surface& surface) {
  mShownWidth = surface.w;
  mShownHeight = surface.h;
  int32_t width = 0;
  int32_t height = 0;
  if (!mFrameFitted || !ReadXWindowSize(mWindow, width, height) || width <= 0 || height <= 0) return;
  mShownWidth = std::min(width, surface.w);
  mShownHeight = std::min(height, surface.h);
}

// Lent pixels may be written meanwhile (the cursor thread draws into the
// primary that holds them): they are read under the borrower's guard.
bool SdlWindow::ReadShownPicture(Picture& out) const {
  SDL_Surface* surface = mLent ? mLent : mFrameShown ? SDL_GetWindowSurface(mWindow) : nullptr;
  if (!surface) return false;
  std::unique_lock<std::mutex> writersKeptOut;
  if (mLent) writersKeptOut = std::unique_lock(*mLentWriteGuard);
  out.width = std::min(mShownWidth, surface->w);
  out.height = std::min(mShownHeight, surface->h);
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  int converted = SDL_ConvertPixels(out.width, out.height, surface->format->format, surface->pixels,
                                    surface->pitch, SDL_PIXELFORMAT_RGB888, out.pixels.data(), 4 * out.width);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  for (uint32_t& pixel : out.pixels) pixel |= 0xFF000000;
  return converted == 0;
}

std::unique_ptr<SdlWindow> CreateSdlMainWindow(const HostWindow* host, const std::string& titleUtf8,
                                               int32_t width, int32_t height) {
  if (host && host->XWindow() != 0) return SdlWindow::CreateChild(titleUtf8, host->XWindow());
  return SdlWindow::Create(titleUtf8, width, height);
}

std::unique_ptr<Window> CreateMainWindow(HostWindow* host, const std::string& title,
                                         int32_t width, int32_t height) {
  std::unique_ptr<SdlWindow> native = CreateSdlMainWindow(host, Utf8FromCp1252(title), width, height);
  if (!native) return nullptr;
  return std::make_unique<Window>(std::move(native), host);
}

}  // namespace sys
