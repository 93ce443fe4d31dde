// The platform's drawing forwarders with their render-state guards, the
// display set-up, frame timing and the cursor image.
#include "app/TAppPlatform.h"
#include "media/display/TDisplayHandler.h"
#include "media/display/TDisplayVecTextures.h"
#include "media/text/TTextLayout.h"
#include "media/text/TVqMiniVecDraw.h"
#include "platform/asset/TAssetManager.h"
#include "platform/text/Log.h"
#include "system/os/TickCount.h"
#include "system/window/HostWindow.h"
#include "system/window/Window.h"
#include "windows/kinds/TScreen.h"
#include "windows/core/TWindowManager.h"

namespace {

// The width the game is laid out for; a host window scales it to its own.
constexpr float kLayoutWidth = 800.0f;

// The framework's version, as the overlay shows it.
constexpr int kFrameworkVersion[] = {3, 5, 0, 9};
// DrawOverlay lays the overlay text out in a square of this side and draws it in a rectangle of
// the same side at the top-left corner.
constexpr int32_t kOverlayTextSide = 512;
constexpr int32_t kOverlayTextSize = 16;
// The black panel behind the overlay text. EraseOverlay paints the same rectangle, so a change
// here changes both the panel that is drawn and the one that is wiped.
constexpr int32_t kOverlayPanelWidth = 300;
constexpr int32_t kOverlayPanelHeight = 40;

}  // namespace

// The guard refuses the frame and gives false without a display. Only a frame that began runs the
// restore tasks and wipes a stale overlay, so a refused frame leaves mRestoreDue set for a later
// one.
bool TAppPlatform::BeginDraw(bool keepPicture) {
  bool began = mDrawGuard.Ask(GetDisplayHandler(), "BeginDraw", false,
                              [&](TDisplayHandler& display) { return display.BeginDraw(keepPicture); });
  if (!began) return false;
  // RestoreAssets sets mRestoreDue. The restore tasks run inside the first frame that begins after
  // it, and the flag is cleared so that they run once for each restore.
  if (mData->mRestoreDue) {
    mData->mRestoreTasks.DoTasks(TTaskPass::Timed);
    mData->mRestoreDue = false;
  }
  // The last frame carried the overlay, but the pump has switched it off since then. This frame
  // may start from that picture, so the panel is painted over.
  if (mData->mOverlayInPicture && !mPump.mOverlayOn) EraseOverlay();
  return true;
}

// Every EndDraw counts toward the frame rate, presented or not, timed at the tick of the call.
// mOverlayInPicture records whether this frame carries the overlay, which the next BeginDraw
// checks. The overlay is drawn before the display's EndDraw so that it lands in this frame.
void TAppPlatform::EndDraw(bool present) {
  mData->mFrameRate.FrameEnded(sys::TickCount());
  mData->mOverlayInPicture = mPump.mOverlayOn;
  if (mPump.mOverlayOn) DrawOverlay();
  mDrawGuard.Forward(GetDisplayHandler(), "EndDraw", [&](TDisplayHandler& display) { display.EndDraw(present); });
  // Only a presented frame lets go of what the asset manager keeps. With present false, the kept
  // assets stay.
  if (present) GetAssetManager()->LetGoOfKept();
}

// The framework's version and the frame rate, in red on a black panel. The
// text is laid out again only when the rate changes.
void TAppPlatform::DrawOverlay() {
  // The layout is created on first use and kept in the platform data, and the destructor resets
  // it.
  std::unique_ptr<TTextLayout>& text = mData->mOverlayText;
  if (!text) {
    text = TTextLayout::Create("", kOverlayTextSide, kOverlayTextSide, 0, nullptr, kOverlayTextSize,
                               TColor(1.0f, 0.0f, 0.0f, 1.0f));
  }
  // The rate is printed with %f, so 59.94 frames per second shows as 59.940000. The <br> and <tab
  // pos='200'> markup is read by the layout as line breaks and a tab stop.
  text->SetText(TString::Format("Ostrivance Version %d.%d.%d.%d<br>FPS<tab pos='200'>%f<br>", kFrameworkVersion[0],
                                kFrameworkVersion[1], kFrameworkVersion[2], kFrameworkVersion[3],
                                static_cast<double>(mData->mFrameRate.GetFramesPerSecond())));
  // End2d is paired only with a Begin2d that returned true here. When it returned false, the panel
  // and the text are still tried, and their refusals go through the guard.
  bool began = Begin2d();
  // The panel spans 300 by 40 pixels from the top-left corner, under the first lines of the text.
  DrawRect(0, 0, kOverlayPanelWidth, kOverlayPanelHeight, TColor(0.0f, 0.0f, 0.0f, 1.0f), nullptr);
  text->Draw(TRect(0, 0, kOverlayTextSide, kOverlayTextSide), 1.0f, 0.0f);
  if (began) End2d();
}

// The picture a frame starts from may still hold the overlay of an earlier
// frame: where no window draws over its panel, the panel goes black, as
// the picture is where nothing was drawn.
void TAppPlatform::EraseOverlay() {
  // This uses the same panel and the same Begin2d/End2d pairing as DrawOverlay.
  bool began = Begin2d();
  DrawRect(0, 0, kOverlayPanelWidth, kOverlayPanelHeight, TColor(0.0f, 0.0f, 0.0f, 1.0f), nullptr);
  if (began) End2d();
}

// Each bracket hands the guard the display handler current at the time of the call, so a handler
// replaced by SetDisplayHandler is used from the next call onward.
bool TAppPlatform::Begin2d() { return mDrawGuard.Begin2d(GetDisplayHandler()); }

void TAppPlatform::End2d() { mDrawGuard.End2d(GetDisplayHandler()); }

bool TAppPlatform::Begin3d() { return mDrawGuard.Begin3d(GetDisplayHandler()); }

void TAppPlatform::End3d() { mDrawGuard.End3d(GetDisplayHandler()); }

void TAppPlatform::DrawVertices(int32_t primitiveType, TVertexList* vertices) {
  mDrawGuard.DrawVertices(GetDisplayHandler(), primitiveType, vertices);
}

// The display receives a raw pointer for the length of the call. The caller's shared_ptr, held by
// reference, keeps the texture alive until DrawRect returns.
void TAppPlatform::DrawRect(int32_t left, int32_t top, int32_t right, int32_t bottom, const TColor& colour,
                         const std::shared_ptr<TTexture>& texture) {
  mDrawGuard.Forward(GetDisplayHandler(), "DrawRect", [&](TDisplayHandler& display) { display.DrawRect(left, top, right, bottom, colour, texture.get()); });
}

void TAppPlatform::SetTexture(const std::shared_ptr<TTexture>& texture) {
  mDrawGuard.Forward(GetDisplayHandler(), "SetTexture", [&](TDisplayHandler& display) { display.SetTexture(texture); });
}

bool TAppPlatform::PushRenderTarget(const std::shared_ptr<TTexture>& target) {
  return mDrawGuard.Ask(GetDisplayHandler(), "PushRenderTarget", false,
                        [&](TDisplayHandler& display) { return display.PushRenderTarget(target); });
}

bool TAppPlatform::PopRenderTarget() {
  return mDrawGuard.Ask(GetDisplayHandler(), "PopRenderTarget", false,
                        [](TDisplayHandler& display) { return display.PopRenderTarget(); });
}

void TAppPlatform::PushViewport(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  mDrawGuard.Forward(GetDisplayHandler(), "PushViewport", [&](TDisplayHandler& display) { display.PushViewport(left, top, right, bottom); });
}

// Without a display the guard answers with the default given to Ask, so PopViewport returns 0.
int32_t TAppPlatform::PopViewport() {
  return mDrawGuard.Ask(GetDisplayHandler(), "PopViewport", 0,
                        [](TDisplayHandler& display) { return display.PopViewport(); });
}

// Unlike the forwarders, this bypasses the guard, so a missing display logs no refusal.
void TAppPlatform::GetViewport(TRect& out) {
  out = TRect();
  if (TDisplayHandler* display = GetDisplayHandler()) display->GetViewport(out.left, out.top, out.right, out.bottom);
}

void TAppPlatform::SetWorldTransform(const TMatrix4& matrix) {
  mDrawGuard.Forward(GetDisplayHandler(), "SetWorldTransform", [&](TDisplayHandler& display) { display.SetWorldTransform(matrix); });
}

void TAppPlatform::SetViewTransform(const TMatrix4& matrix) {
  mDrawGuard.Forward(GetDisplayHandler(), "SetViewTransform", [&](TDisplayHandler& display) { display.SetViewTransform(matrix); });
}

void TAppPlatform::SetProjectionTransform(const TMatrix4& matrix) {
  mDrawGuard.Forward(GetDisplayHandler(), "SetProjectionTransform", [&](TDisplayHandler& display) { display.SetProjectionTransform(matrix); });
}

// Without a display the matrices are left as they are.
void TAppPlatform::GetWorldTransform(TMatrix4& matrix) {
  // The transform getters also bypass the guard: without a display nothing is logged.
  if (TDisplayHandler* display = GetDisplayHandler()) display->GetWorldTransform(matrix);
}

void TAppPlatform::GetViewTransform(TMatrix4& matrix) {
  if (TDisplayHandler* display = GetDisplayHandler()) display->GetViewTransform(matrix);
}

void TAppPlatform::GetProjectionTransform(TMatrix4& matrix) {
  if (TDisplayHandler* display = GetDisplayHandler()) display->GetProjectionTransform(matrix);
}

void TAppPlatform::SetCullMode(int32_t mode) {
  mDrawGuard.Forward(GetDisplayHandler(), "SetCullMode", [&](TDisplayHandler& display) { display.SetCullMode(mode); });
}

void TAppPlatform::SetTextureFilter(int32_t mode) {
  mDrawGuard.Forward(GetDisplayHandler(), "SetTextureFilter", [&](TDisplayHandler& display) { display.SetTextureFilter(mode); });
}

void TAppPlatform::SetBlendMode(int32_t mode) {
  mDrawGuard.Forward(GetDisplayHandler(), "SetBlendMode", [&](TDisplayHandler& display) { display.SetBlendMode(mode); });
}

void TAppPlatform::SetZWrite(bool on) {
  mDrawGuard.Forward(GetDisplayHandler(), "SetZWrite", [&](TDisplayHandler& display) { display.SetZWrite(on); });
}

// Without a display no flip is under way.
bool TAppPlatform::IsFlipDone() {
  TDisplayHandler* display = GetDisplayHandler();
  return !display || display->IsFlipDone();
}

// The main window's frame timer decides. Without a window, a frame is due on every call.
bool TAppPlatform::IsFrameDue() {
  sys::Window* window = GetMainWindow();
  return !window || window->TimeUntilFrame() == 0;
}

// The display is the main thread's: a report from another thread waits for
// the next event.
void TAppPlatform::ReportOutOfVideoMemory() {
  // Another thread only raises the flag. GetEvent on the main thread takes it with exchange, so
  // each pending report is made once.
  if (std::this_thread::get_id() != mData->mMainThread) {
    mData->mVideoMemoryReportPending.store(true);
    return;
  }
  if (TDisplayHandler* display = GetDisplayHandler()) display->ReportOutOfVideoMemory();
}

void TAppPlatform::Restore() {
  if (TDisplayHandler* display = GetDisplayHandler()) display->Restore();
}

bool TAppPlatform::IsFullScreen() {
  // With "-pq=" the answer is the state last told to the host through NotifyHostFullScreen, not
  // the display's own.
  if (IsPqHostMode()) return GetHostFullScreen();
  TDisplayHandler* display = GetDisplayHandler();
  return display && display->IsFullScreen();
}

// In the host mode of "-pq=" the host shows the game full screen: the
// display itself stays a window.
bool TAppPlatform::SetFullScreen(bool fullScreen) {
  TDisplayHandler* display = GetDisplayHandler();
  if (IsPqHostMode()) {
    NotifyHostFullScreen(fullScreen);
    // The display is kept windowed whatever was asked, and true is returned even without a
    // display.
    if (display) display->SetFullScreen(false);
    return true;
  }
  // Outside that host mode the guard forwards the request and answers false without a display.
  return mDrawGuard.Ask(display, "SetFullScreen", false,
                        [&](TDisplayHandler& shown) { return shown.SetFullScreen(fullScreen); });
}

void TAppPlatform::SetDisplay(int32_t width, int32_t height, bool fullScreen) {
  TPlatformData& data = *mData;
  // The host learns the state that was asked for, while the display itself is opened as a window.
  if (IsPqHostMode()) {
    NotifyHostFullScreen(fullScreen);
    fullScreen = false;
  }
  TWindowManager* manager = GetWindowManager();
  // The root screen is made once, sized to the first width and height; later calls do not resize
  // it here.
  if (!manager->GetRootWindow()) {
    auto screen = std::make_unique<TScreen>();
    TScreen* root = screen.get();
    manager->SetRootWindow(std::move(screen));
    root->SetSize(width, height);
  }
  float scale = 1.0f;
  // Embedded, the display is a window and its scale is the host's client width over 800. A host
  // 1200 pixels wide gives 1.5, which SetCursorPos multiplies game coordinates by. Without a host
  // window the scale stays 1. A screensaver that is not embedded is made full screen.
  if (data.mEmbedded) {
    fullScreen = false;
    if (data.mHostWindow) scale = static_cast<float>(data.mHostWindow->ClientWidth()) / kLayoutWidth;
  } else if (data.mScreensaver) {
    fullScreen = true;
  }
  // The release store pairs with the acquire load in SetCursorPos.
  data.mDisplayScale.store(scale, std::memory_order_release);
  TDisplayHandler* display = GetDisplayHandler();
  if (!display) {
    // The display shows the window once it is set up; without one the window shows bare.
    mDrawGuard.RefuseWithoutDisplay("SetDisplay");
    GetMainWindow()->Show();
    return;
  }
  // The last argument tells the display whether there is a host window.
  display->SetDisplay(width, height, fullScreen, false, false, data.mHostWindow != nullptr);
  // Calibration follows the display's SetDisplay call, so it runs on the display just opened.
  // Later calls keep the same renderer.
  if (!data.mVecDraw) {
    data.mVecDraw = std::make_unique<TVqMiniVecDraw>(std::make_unique<TDisplayVecTextures>());
    data.mVecDraw->Calibrate();
  }
  display->TestRenderTarget();
}

// Without a display, or with one that is not ready, this only logs. Otherwise assets are restored
// now, and the restore tasks wait for the next BeginDraw through mRestoreDue. The root window is
// invalidated, and a repaint is requested that ConsumeRepaintRequest hands out once.
void TAppPlatform::RestoreAssets() {
  TDisplayHandler* display = GetDisplayHandler();
  if (!display || !display->IsReady()) {
    LogPrintf("RestoreAssets: DX broken");
    return;
  }
  GetAssetManager()->RestoreAll();
  mData->mRestoreDue = true;
  if (TWindow* root = GetWindowManager()->GetRootWindow()) root->Invalidate();
  mPump.mRepaintRequested = true;
}

void TAppPlatform::ReleaseAssets() { GetAssetManager()->ReleaseAll(); }

bool TAppPlatform::ConsumeRepaintRequest() { return mPump.ConsumeRepaintRequest(); }

// The image and its hot spot are stored even while the cursor is hidden. The refresh applies them
// only if the cursor is visible.
void TAppPlatform::SetCursor(const std::shared_ptr<TTexture>& texture, int32_t hotX, int32_t hotY) {
  mData->mCursorTexture = texture;
  mData->mCursorHotX = hotX;
  mData->mCursorHotY = hotY;
  UpdateCursor(kCursorRefresh);
}

// A cursor image drawn by the display hides the system cursor.
void TAppPlatform::UpdateCursor(int mode) {
  TPlatformData& data = *mData;
  // With the cursor disabled nothing changes, not even the visible flag.
  if (!data.mCursorEnabled) return;
  bool useImage = false;
  // Show and Hide act only on a real change. A second Hide in a row returns at once. Refresh keeps
  // the state and reapplies the image only while visible, and any other mode is ignored.
  switch (mode) {
    case kCursorShow:
      if (data.mCursorVisible) return;
      data.mCursorVisible = true;
      useImage = true;
      break;
    case kCursorHide:
      if (!data.mCursorVisible) return;
      data.mCursorVisible = false;
      break;
    case kCursorRefresh:
      if (!data.mCursorVisible) return;
      useImage = true;
      break;
    default: return;
  }
  TDisplayHandler* display = GetDisplayHandler();
  // The visible flag is already updated before a missing display is refused, so a later refresh
  // follows the state that was asked for.
  if (!display) {
    mDrawGuard.RefuseWithoutDisplay("UpdateCursor");
    return;
  }
  // Hiding passes a null image. The system cursor shows exactly when no image is set, which
  // includes a Show or Refresh before any texture was set.
  std::shared_ptr<TTexture> image = useImage ? data.mCursorTexture : nullptr;
  display->SetMouseImage(image, data.mCursorHotX, data.mCursorHotY);
  if (sys::Window* window = GetMainWindow()) window->SetStandardCursorVisible(image == nullptr);
}
