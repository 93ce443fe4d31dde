/*
 * Turns scripted pointer, key and text input into queued events that ReadInput hands out, and maps
 * pointer positions into the frame while a fitted frame is shown full screen. Each frame is drawn,
 * fitted to the whole client area, into a pixel buffer. An opaque copy of that buffer becomes the
 * picture that tests read back. The buffer can also be lent out for direct writing: ShowFrame,
 * GiveBackPixels and the destructor call the borrower's give-back first, while ReturnPixels ends
 * the loan without calling it. Position and size queries answer from the scripted fields, and
 * switch to the desktop's origin and size while full screen.
 */
#include "tests/support/FakeNativeWindow.h"

namespace {

sys::InputEvent PointerInput(sys::InputKind kind, int32_t x, int32_t y, sys::MouseButton button) {
  sys::InputEvent input;
  input.kind = kind;
  input.x = x;
  input.y = y;
  input.button = button;
  return input;
}

sys::InputEvent KeyInput(sys::InputKind kind, uint32_t virtualKey, uint32_t modifiers) {
  sys::InputEvent input;
  input.kind = kind;
  input.virtualKey = virtualKey;
  input.modifiers = modifiers;
  return input;
}

}  // namespace

void FakeNativeWindow::MoveTo(int32_t x, int32_t y) {
  // The button field of a move is filled with Left; only the kind marks the event as a move.
  Report(PointerInput(sys::InputKind::PointerMoved, x, y, sys::MouseButton::Left));
}

void FakeNativeWindow::Press(sys::MouseButton button, int32_t x, int32_t y) {
  Report(PointerInput(sys::InputKind::ButtonPressed, x, y, button));
}

void FakeNativeWindow::Release(sys::MouseButton button, int32_t x, int32_t y) {
  Report(PointerInput(sys::InputKind::ButtonReleased, x, y, button));
}

void FakeNativeWindow::PressKey(uint32_t virtualKey, uint32_t modifiers) {
  Report(KeyInput(sys::InputKind::KeyPressed, virtualKey, modifiers));
}

void FakeNativeWindow::ReleaseKey(uint32_t virtualKey, uint32_t modifiers) {
  Report(KeyInput(sys::InputKind::KeyReleased, virtualKey, modifiers));
}

void FakeNativeWindow::Type(const std::string& utf8) {
  sys::InputEvent input;
  input.kind = sys::InputKind::Text;
  input.text = utf8;
  Report(input);
}

void FakeNativeWindow::Report(sys::InputKind kind) {
  sys::InputEvent input;
  input.kind = kind;
  Report(input);
}

void FakeNativeWindow::ReadInput(std::vector<sys::InputEvent>& out) {
  // Positions are mapped when read, not when reported, so the fit in force at ReadInput applies: a
  // press reported before a full-screen ShowFrame is mapped with that frame's fit.
  for (sys::InputEvent& input : mPending) {
    MapPointer(input);
    out.push_back(input);
  }
  mPending.clear();
}

void FakeNativeWindow::MapPointer(sys::InputEvent& input) const {
  bool pointer = input.kind == sys::InputKind::PointerMoved || input.kind == sys::InputKind::ButtonPressed ||
                 input.kind == sys::InputKind::ButtonReleased;
  // Only the three pointer kinds carry positions; with no fitted frame, coordinates pass through
  // unchanged.
  if (pointer && mFrameFitted) mFit.ToFrame(input.x, input.y);
}

void FakeNativeWindow::WaitForInput(uint32_t milliseconds) {
  // With input pending the wait returns at once and the clock stays put; otherwise the whole
  // timeout elapses, e.g. two empty WaitForInput(16) calls add 32 to waitedMilliseconds and
  // advance the clock 32 ms.
  if (!mPending.empty()) return;
  waitedMilliseconds += milliseconds;
  if (mClock) mClock->Advance(milliseconds);
}

void FakeNativeWindow::Raise() {
  ++raised;
  shown = true;
}

bool FakeNativeWindow::SetClipboard(const std::string& utf8) {
  // A broken clipboard fails both ways and leaves the stored text as it was.
  if (!clipboardWorks) return false;
  clipboard = utf8;
  clipboardHasText = true;
  return true;
}

bool FakeNativeWindow::GetClipboard(std::string& utf8) {
  // clipboardHasText is set only by a successful SetClipboard, so a test that writes clipboard
  // directly must also set the flag before this reads it.
  if (!clipboardWorks || !clipboardHasText) return false;
  utf8 = clipboard;
  return true;
}

bool FakeNativeWindow::ShowMessageBox(const std::string& titleUtf8, const std::string& textUtf8,
                                      sys::MessageBoxIcon) {
  // Without a display the box is refused and not recorded.
  if (!hasDisplay) return false;
  messageBoxes.push_back(titleUtf8 + "|" + textUtf8);
  return true;
}

void FakeNativeWindow::SetDesktop(int32_t width, int32_t height) {
  desktopWidth = width;
  desktopHeight = height;
  // The work area is reset to the whole desktop, so a test that wants a smaller one sets workArea
  // after this call.
  workArea = sys::PixelRect{0, 0, width, height};
}

void FakeNativeWindow::GetClientSize(int32_t& width, int32_t& height) const {
  // Full screen with a fitted frame, the size reported is the frame size held by the fit rather
  // than the desktop's.
  if (fullScreen && mFrameFitted) {
    width = mFit.frameWidth;
    height = mFit.frameHeight;
    return;
  }
  GetWholeClientSize(width, height);
}

void FakeNativeWindow::GetWholeClientSize(int32_t& width, int32_t& height) const {
  width = fullScreen ? desktopWidth : clientWidth;
  height = fullScreen ? desktopHeight : clientHeight;
}

void FakeNativeWindow::SetDesktopFullScreen(bool on) {
  fullScreen = on;
  // Leaving full screen drops the fit, so pointer mapping and the fitted client size stop at once;
  // entering full screen waits for the next ShowFrame to fit.
  if (!on) mFrameFitted = false;
}

void FakeNativeWindow::SetClientSize(int32_t width, int32_t height) {
  clientWidth = width;
  clientHeight = height;
}

void FakeNativeWindow::GetPosition(int32_t& outX, int32_t& outY) const {
  outX = fullScreen ? 0 : x;
  outY = fullScreen ? 0 : y;
}

void FakeNativeWindow::SetPosition(int32_t newX, int32_t newY) {
  x = newX;
  y = newY;
}

void FakeNativeWindow::GetClientOrigin(int32_t& outX, int32_t& outY) const {
  // Windowed, the client origin is the frame corner plus the border, e.g. x=100 and borderLeft=8
  // give 108.
  outX = fullScreen ? 0 : x + borderLeft;
  outY = fullScreen ? 0 : y + borderTop;
}

void FakeNativeWindow::GetDesktopSize(int32_t& width, int32_t& height) const {
  width = desktopWidth;
  height = desktopHeight;
}

void FakeNativeWindow::ShowFrame(const sys::FrameView& frame) {
  // Any loan ends first, with its give-back called, because the buffer is resized and rewritten
  // below.
  GiveBackPixels();
  int32_t width = 0;
  int32_t height = 0;
  GetWholeClientSize(width, height);
  // Whether the frame is fitted follows full screen at the moment the frame is shown.
  mFrameFitted = fullScreen;
  mFit = sys::FrameFit::Of(width, height, frame.width, frame.height, mFrameFitted);
  picture.width = width;
  picture.height = height;
  // The fitted frame writes every pixel of the client area, bars included.
  mClientPixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // The pitch is 4 bytes per pixel times the width, matching the uint32_t buffer.
  sys::DrawFittedFrame(frame, mFit, reinterpret_cast<uint8_t*>(mClientPixels.data()), 4 * width, width, height);
  ShowClientPixels();
}

void FakeNativeWindow::ShowClientPixels() {
  picture.pixels = mClientPixels;
  // Alpha is forced opaque in the copy only; mClientPixels keeps what was drawn or written by a
  // borrower.
  for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000;
  ++framesShown;
  if (frameShown) frameShown();
}

// The picture read back is the one shown, a copy: the guard is not needed.
uint8_t* FakeNativeWindow::LendPixels(int32_t width, int32_t height, int32_t& pitch, std::function<void()> giveBack,
                                      std::mutex&) {
  // The loan is refused when lending is off, a loan is already out, nothing has been shown, the
  // frame is fitted, or the size differs from the last picture; e.g. after a 480x360 picture,
  // LendPixels(640, 480, ...) returns null.
  if (!lendsPixels || mLending || framesShown == 0 || mFrameFitted || width != picture.width ||
      height != picture.height) {
    return nullptr;
  }
  mLending = true;
  mGiveBack = std::move(giveBack);
  pitch = 4 * width;
  return reinterpret_cast<uint8_t*>(mClientPixels.data());
}

// As SDL does, a client area of another size than the pixels is refused.
bool FakeNativeWindow::ShowLentPixels() {
  int32_t width = 0;
  int32_t height = 0;
  GetWholeClientSize(width, height);
  // The size is checked against the current whole client area, so after a resize the show is
  // refused while the loan stays open.
  if (!mLending || width != picture.width || height != picture.height) return false;
  ++framesShownLent;
  ShowClientPixels();
  return true;
}

void FakeNativeWindow::ReturnPixels() {
  mLending = false;
  mGiveBack = nullptr;
}

void FakeNativeWindow::GiveBackPixels() {
  // The callback is moved out before ReturnPixels clears it and is called after the loan has
  // ended, so a give-back that lends again finds no loan open.
  std::function<void()> giveBack = std::move(mGiveBack);
  ReturnPixels();
  if (giveBack) giveBack();
}

bool FakeNativeWindow::ReadShownPicture(sys::Picture& out) const {
  // Nothing has been shown yet, so there is no picture to copy.
  if (framesShown == 0) return false;
  out = picture;
  return true;
}
