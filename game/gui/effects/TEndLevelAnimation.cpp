#include "game/gui/effects/TEndLevelAnimation.h"

#include <algorithm>
#include <utility>

#include "game/gui/progress/TWorldData.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "game/rules/tower/ITowerView.h"
#include "platform/T2dDrawingScope.h"
#include "platform/TPlatform.h"

namespace GUI {

namespace {

constexpr float kFlashMs = 1000.0f;
constexpr float kBannerFadeInMs = 1000.0f;
constexpr float kFlashStartScale = 6.0f;
constexpr int32_t kFlashBlendMode = 2;
constexpr float kBannerScale = 2.0f;
constexpr float kBackdropScale = 1.6666f;
const TVec2 kBannerPosition(400, 300);

std::unique_ptr<GamePlay::IClockProxy> CreateAnimationClock() {
  return std::unique_ptr<GamePlay::IClockProxy>(GamePlay::TClockProxyRegistry::Instance().CreateClockProxy());
}

void Restart(GamePlay::IClockProxy& clock) {
  clock.Stop();
  clock.Start();
}

// Draws in 2D, opening it only when it is closed and closing what it opened.
template <class Draw>
void DrawIn2d(Draw draw) {
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return;
  T2dDrawingScope in2d(platform);
  draw();
}

}  // namespace

TEndLevelAnimation::TEndLevelAnimation(GamePlay::ITowerView* hostView, std::shared_ptr<IGraphic> flash,
                                       std::shared_ptr<IGraphic> backdrop,
                                       std::vector<std::shared_ptr<IGraphic>> sparkleGraphics,
                                       std::shared_ptr<IGraphic> banner, std::shared_ptr<IGraphic> fourth)
    : mHostView(hostView),
      mFlashClock(CreateAnimationClock()),
      mBannerClock(CreateAnimationClock()),
      mFlash(std::move(flash)),
      mBackdrop(std::move(backdrop)),
      mBanner(std::move(banner)),
      mFourth(std::move(fourth)),
      mSparkles(std::move(sparkleGraphics)) {
  GamePlay::TWorldData::Instance().GetLevelResult().endLevelAnimation = this;
}

TEndLevelAnimation::~TEndLevelAnimation() {
  GamePlay::TLevelResult& result = GamePlay::TWorldData::Instance().GetLevelResult();
  if (result.endLevelAnimation == this) result.endLevelAnimation = nullptr;
}

void TEndLevelAnimation::StartFlash(std::function<void()> callback) {
  mFlashRunning = true;
  mFlashDone = false;
  mFlashCallback = std::move(callback);
  Restart(*mFlashClock);
}

void TEndLevelAnimation::ShowBanner(bool tutorialSettings) {
  mBannerShown = true;
  mBannerFlag = tutorialSettings;
  Restart(*mBannerClock);
}

float TEndLevelAnimation::GetBannerAlpha() const {
  return std::min(1.0f, static_cast<float>(mBannerClock->GetTime()) / kBannerFadeInMs);
}

// The paper closes only a level that takes tutorial settings; any other
// shows its quote on the score table's sheet.
bool TEndLevelAnimation::IsPaperShown() const { return mBannerShown && mBannerFlag && mBanner; }

bool TEndLevelAnimation::IsExpertLevel() const {
  return GamePlay::TWorldData::Instance().GetLevelResult().expert;
}

void TEndLevelAnimation::DrawSparklesIf(bool draw, const TVec2& position, const TVec2& twinkleShift) {
  if (draw && IsExpertLevel()) mSparkles.Draw(position, twinkleShift);
}

void TEndLevelAnimation::DrawFlash(const TVec2& position) {
  const float flashT = static_cast<float>(mFlashClock->GetTime()) / kFlashMs;
  if (mFlashRunning && flashT > 1.0f) {
    mFlashRunning = false;
    mFlashDone = true;
    const std::function<void()> callback = std::move(mFlashCallback);
    mFlashCallback = nullptr;
    if (callback) callback();
    return;
  }
  DrawIn2d([&] {
    if (IsPaperShown()) mBanner->Draw(kBannerPosition, GetBannerAlpha(), kBannerScale, 0.0f);
    if (mFlashRunning && mFlash) {
      mFlash->SetBlendMode(kFlashBlendMode);
      mFlash->Draw(position, flashT, kFlashStartScale * (1.0f - flashT), 0.0f);
    }
    DrawSparklesIf(mHostView && mHostView->IsShowingMessage(), position);
  });
}

void TEndLevelAnimation::DrawPanel(const TVec2& position) {
  DrawIn2d([&] {
    DrawSparklesIf(!mHostView || !mHostView->IsShowingMessage(), position);
    if (!mBannerShown) return;
    if (mBackdrop) mBackdrop->Draw(position, GetBannerAlpha(), kBackdropScale, 0.0f);
    mPanel.Draw();
  });
}

// The paper and the backdrop stand at full strength, whatever the play
// screen shows at the time: the sheet is the quote's own ground. The page
// (the paper and the texts) is the play screen's, moved so that the panel's
// middle column, at the height of the screen's middle, stands at the
// position: there the glow shines between the title and the quote, and the
// twinkles hop about it as they do about the screen's middle.
void TEndLevelAnimation::DrawQuoteSheet(const TVec2& position) {
  const TVec2 pageShift(position.x - TQuotePanel::kPageMiddleX, position.y - kBannerPosition.y);
  DrawIn2d([&] {
    if (mBanner) mBanner->Draw(kBannerPosition + pageShift, 1.0f, kBannerScale, 0.0f);
    if (mBackdrop) mBackdrop->Draw(position, 1.0f, kBackdropScale, 0.0f);
    DrawSparklesIf(true, position, position - kBannerPosition);
    mPanel.Draw(pageShift);
  });
}

}  // namespace GUI
