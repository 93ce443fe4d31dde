/*
 * Keeps the top-left score box and the banners played over the tower. Each frame, UpdateBanners
 * polls the tower view and the scoring model to start any banner that is due, then runs the one
 * timeline. Draw refreshes the texts from the scoring model before drawing the box. Each banner
 * owns a clock that is created once and never reset, so each banner plays at most once for the
 * object's lifetime. A newer banner replaces mTimeline, which cuts off the banner playing before
 * it.
 */
#include "game/gui/effects/TLevelBanner.h"

#include <utility>

#include "game/gui/effects/OptionalGraphic.h"
#include "game/gui/effects/TControlTimeline.h"
#include "game/gui/progress/IPlayRecords.h"
#include "game/gui/progress/TMetrics.h"
#include "game/gui/progress/TWorldData.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "game/rules/scoring/IScoringModel.h"
#include "game/rules/tower/ITowerView.h"
#include "media/text/TTextLayout.h"
#include "platform/T2dDrawingScope.h"
#include "platform/TPlatform.h"

namespace GUI {

namespace {

constexpr char kBannerFont[] = "fonts/palabi.mvec";
constexpr int32_t kBannerFontSize = 18;
// One line of banner text; RowAt also uses this as the height of every row.
constexpr int32_t kBannerLineHeight = 24;
constexpr int32_t kScoreBoxWidth = 142;
// As wide as the score lines: "LEVEL 50" in the game's font is wider than
// the narrower box a level number was once laid out in, and would wrap out
// of sight.
constexpr int32_t kLevelBoxWidth = kScoreBoxWidth;
// Levels of this world are numbered as they stand; levels of other worlds are counted on from the
// worlds before them.
constexpr uint32_t kBannerZenWorld = 0;
constexpr uint32_t kLevelsPerWorld = 5;
const TColor kBannerWhite(1.0f, 1.0f, 1.0f, 1.0f);
const TColor kBannerGold(1.0f, 0.86f, 0.5f, 1.0f);

// The box in the top left corner: the level over the score and the target.
const TVec2 kScoreBoxAt(108.0f, 43.0f);
const TVec2 kTargetPlateAt(100.0f, 70.0f);
constexpr int32_t kRowsLeft = 40;
constexpr int32_t kLevelRowTop = 4;
constexpr int32_t kScoreRowTop = 30;
constexpr int32_t kTargetRowTop = 58;  // on the plate
// The banner stands still half a pixel low between its wipes.
const TVec2 kBannerStayOffset(0.0f, 0.5f);

std::unique_ptr<TTextLayout> MakeBannerText(int32_t width, int32_t flags, const TColor& colour) {
  return TTextLayout::Create("", width, kBannerLineHeight, flags, kBannerFont, kBannerFontSize, colour);
}

// For example, RowAt(40, 30, 142) gives the rect (40, 30) to (182, 54).
TRect RowAt(int32_t left, int32_t top, int32_t width) {
  return TRect(left, top, left + width, top + kBannerLineHeight);
}

// Drawn at its laid-out size, unrotated, unshifted and opaque.
void DrawText(TTextLayout& text, const TRect& rect) { text.Draw(rect, 1.0f, 1.0f, 0.0f, TVec2(0, 0), 1.0f); }

}  // namespace

// Score and target are right-aligned, the labels are left-aligned over the same rows, and the
// level is centred.
TLevelBanner::TLevelBanner(TLevelBannerGraphics graphics, GamePlay::IScoringModel* scoring,
                           GamePlay::ITowerView* towerView, const IPlayRecords& records,
                           std::function<void()> expertSound)
    : mGraphics(std::move(graphics)),
      mScoreText(MakeBannerText(kScoreBoxWidth, TTextLayout::kRightAlignLines, kBannerWhite)),
      mTargetText(MakeBannerText(kScoreBoxWidth, TTextLayout::kRightAlignLines, kBannerGold)),
      mLabelText(MakeBannerText(kScoreBoxWidth, 0, kBannerWhite)),
      mLevelText(MakeBannerText(kLevelBoxWidth, TTextLayout::kCentreLines, kBannerWhite)),
      mScoring(scoring),
      mTowerView(towerView),
      mRecords(records),
      mExpertSound(std::move(expertSound)) {}

TLevelBanner::~TLevelBanner() {
  TTextLayout::Delete(mScoreText);
  TTextLayout::Delete(mTargetText);
  TTextLayout::Delete(mLabelText);
  TTextLayout::Delete(mLevelText);
}

const TString& TLevelBanner::GetLevelText() const { return mLevelText->GetText(); }
const TString& TLevelBanner::GetScoreText() const { return mScoreText->GetText(); }
const TString& TLevelBanner::GetTargetText() const { return mTargetText->GetText(); }

void TLevelBanner::Refresh() {
  // Read fresh on every call, because Draw calls this every frame.
  const int32_t score = mScoring->GetLevelScore();
  const int32_t target = mScoring->GetMedalTarget();
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) metrics->SetLevelScore(score);
  mScoreText->SetText(TString::Format("%d", score));
  mTargetText->SetText(TString::Format("%d", target));
  const GamePlay::TLevelKey key = mScoring->GetLevelKey();
  // With five levels a world, world 3 level 2 shows as LEVEL 12, while the zen world's level 2
  // shows as LEVEL 2.
  const uint32_t number = key.world == kBannerZenWorld ? key.level : (key.world - 1) * kLevelsPerWorld + key.level;
  mLevelText->SetText(TString::Format("LEVEL %d", static_cast<int32_t>(number)));
}

void TLevelBanner::UpdateBanners() {
  CheckExpert();
  // Both checks run every frame, but StartBanner refuses a banner whose clock exists, so each
  // banner starts only once. When both are due in the same frame, time-up replaces no-move.
  if (mTowerView->IsNoMoveShown()) StartBanner(mNoMoveClock, mGraphics.noMoveBanner);
  if (mTowerView->IsTimeUpShown()) StartBanner(mTimeUpClock, mGraphics.timeUpBanner);
  if (!mTimeline) return;
  // The banner's pictures are placed on the screen: outside the 2D drawing
  // state the device would take them through the scene's 3D states.
  T2dDrawingScope in2d(TPlatform::Instance());
  mTimeline->Update();
}

// The expert banner waits for a message over the tower to go, unless it
// plays already.
void TLevelBanner::CheckExpert() {
  // Once the expert banner has started, a message over the tower no longer holds this back.
  if (!mExpertClock && mTowerView->IsShowingMessage()) return;
  if (!IsTargetReached()) return;
  // Set on every call while the target is reached, not only when the banner starts.
  GamePlay::TWorldData::Instance().GetLevelResult().expert = true;
  // The sound plays only on the call that actually starts the banner.
  if (StartBanner(mExpertClock, mGraphics.expertBanner) && mExpertSound) mExpertSound();
}

bool TLevelBanner::IsTargetReached() { return mScoring->GetLevelScore() >= mScoring->GetMedalTarget(); }

bool TLevelBanner::StartBanner(std::unique_ptr<GamePlay::IClockProxy>& clock,
                               const std::shared_ptr<IGraphic>& graphic) {
  if (clock) return false;
  // Stop then Start makes the new clock run from this moment.
  clock.reset(GamePlay::TClockProxyRegistry::Instance().CreateClockProxy());
  clock->Stop();
  clock->Start();
  const GamePlay::TPoint centre = mTowerView->GetCentre();
  const TVec2 at(static_cast<float>(centre.x), static_cast<float>(centre.y));
  // Replacing the timeline drops any banner still playing.
  mTimeline = std::make_unique<TControlTimeline>(clock.get());
  mTimeline->AddShowUp(graphic, kShowUpMs, at);
  // The same start and end point, so the banner stays still 0.5 px below the centre between its
  // wipes.
  mTimeline->AddPosTrans(graphic, kStayMs, at + kBannerStayOffset, at + kBannerStayOffset);
  mTimeline->AddDisappearing(graphic, kWipeOutMs, at);
  return true;
}

void TLevelBanner::Draw() {
  T2dDrawingScope in2d(TPlatform::Instance());
  Refresh();
  // The lit box is chosen by the live comparison, so it goes dark again if the score falls below
  // the target.
  DrawIfPresent(IsTargetReached() ? mGraphics.scoreBoxLit : mGraphics.scoreBox, kScoreBoxAt, 1.0f, 1.0f, 0.0f);
  DrawIfPresent(mGraphics.targetPlate, kTargetPlateAt, 1.0f, 1.0f, 0.0f);
  DrawText(*mScoreText, RowAt(kRowsLeft, kScoreRowTop, kScoreBoxWidth));
  DrawText(*mTargetText, RowAt(kRowsLeft, kTargetRowTop, kScoreBoxWidth));
  // Both labels share one layout: each must be drawn right after its SetText, before the next
  // label replaces the text.
  DrawLabel("Expert:", kTargetRowTop);
  DrawLabel("Score:", kScoreRowTop);
  DrawText(*mLevelText, RowAt(kRowsLeft, kLevelRowTop, kLevelBoxWidth));
}

void TLevelBanner::DrawLabel(const char* label, int32_t top) {
  mLabelText->SetText(label);
  DrawText(*mLabelText, RowAt(kRowsLeft, top, kScoreBoxWidth));
}

}  // namespace GUI
