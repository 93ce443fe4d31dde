/*
 * Pops up the points of each score over its cell. OnScore queues a popup with its own game clock.
 * Draw, inside a 2D scope, first ages the popups and drops the expired ones, then, when a tower
 * view is set, draws them in the order they were scored. Each frame starts an empty list of taken
 * places. A popup picks a rise clear of the earlier popups the first time it is visible, and keeps
 * that rise afterwards.
 */
#include "game/gui/effects/TComboViewImpl.h"

#include <algorithm>

#include "game/gui/tower/ScreenReach.h"
#include "game/gui/tower/TCellLocator.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "media/text/TTextLayout.h"
#include "platform/T2dDrawingScope.h"
#include "platform/TPlatform.h"

namespace GUI {

namespace {

constexpr int32_t kComboFontSize = 50;
constexpr int32_t kComboLayoutFlags = TTextLayout::kCentreLines | TTextLayout::kCentreBlock;
// The smallest a number is drawn, of its laid-out size.
constexpr float kSmallestScale = 0.8f;
// Blank pixels kept between two numbers' places.
constexpr int32_t kComboGap = 4;

// Strict comparisons: two rects that only share an edge do not overlap, so a rise that leaves
// exactly the gap clears.
bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TRect Raised(const TRect& rect, int32_t rise) { return TRect(rect.left, rect.top - rise, rect.right, rect.bottom - rise); }

}  // namespace

TComboViewImpl::TComboViewImpl()
    : mLayout(TTextLayout::Create("", kBoxWidth, kBoxSize, kComboLayoutFlags, "fonts/palabi.mvec", kComboFontSize,
                                  TColor(1.0f, 1.0f, 1.0f, 1.0f))) {}

TComboViewImpl::~TComboViewImpl() { TTextLayout::Delete(mLayout); }

void TComboViewImpl::OnScore(int32_t, int32_t, int32_t ring, int32_t slot, int32_t points, bool) {
  TPopup popup;
  popup.ring = ring;
  popup.slot = slot;
  popup.points = points;
  popup.clock.reset(GamePlay::TClockProxyRegistry::Instance().CreateClockProxy());
  // Stopped, then started, so the popup's age counts from this score.
  popup.clock->Stop();
  popup.clock->Start();
  mPopups.push_back(std::move(popup));
}

float TComboViewImpl::Pulse(float progress) {
  // Example: progress 0.15 and 0.45 both give 0.5; from 0.8 the pulse starts over at 0 and reaches
  // 1 at the end of life.
  if (progress < 0.3f) return progress / 0.3f;
  if (progress < 0.6f) return 1.0f - (progress - 0.3f) / 0.3f;
  if (progress < 0.8f) return (progress - 0.6f) / 0.2f;
  return (progress - 0.8f) / 0.2f;
}

TRect TComboViewImpl::BoxAround(const TVec2& point) {
  // A point at (300, 400) gives the box (200, 350)-(400, 450).
  const int32_t left = static_cast<int32_t>(point.x) - kBoxWidth / 2;
  const int32_t top = static_cast<int32_t>(point.y) - kBoxSize / 2;
  return TRect(left, top, left + kBoxWidth, top + kBoxSize);
}

void TComboViewImpl::Update() {
  for (TPopup& popup : mPopups) {
    popup.progress = static_cast<float>(popup.clock->GetTime()) / static_cast<float>(kLifetimeMs);
  }
  // Only past 1, so a popup at exactly its lifetime still draws once, at alpha 0.
  std::erase_if(mPopups, [](const TPopup& popup) { return popup.progress > 1.0f; });
}

void TComboViewImpl::Draw() {
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return;
  T2dDrawingScope in2d(platform);
  // Aged before drawing, so no frame draws a popup past its life; without a tower view they still
  // age and drop.
  Update();
  if (mTowerView) {
    std::vector<TRect> taken;
    for (TPopup& popup : mPopups) DrawPopup(popup, taken);
  }
}

TRect TComboViewImpl::InkReach(const TRect& box) const {
  // The block is centred on the box's middle row; half its height is the
  // layout's offset upward from there.
  const float halfHeight = -mLayout->GetVerticalOffset();
  const float middle = static_cast<float>(box.top + mLayout->GetTop());
  return TRect(box.left + static_cast<int32_t>(kSmallestScale * static_cast<float>(mLayout->GetLeft())),
               static_cast<int32_t>(middle - halfHeight), box.left + mLayout->GetRight(),
               static_cast<int32_t>(middle + halfHeight) + 1);
}

// Each number already placed can push the reach up once: once the reach is
// above it, it stays above it.
int32_t TComboViewImpl::RiseClearOf(const TRect& box, const std::vector<TRect>& taken) const {
  const TRect reach = InkReach(box);
  int32_t rise = 0;
  for (size_t pass = 0; pass < taken.size(); ++pass) {
    const auto hit = std::find_if(taken.begin(), taken.end(),
                                  [&](const TRect& other) { return Overlap(Raised(reach, rise), other); });
    if (hit == taken.end()) break;
    // Puts the raised reach's bottom kComboGap pixels above the hit's top: reach bottom 450 and
    // hit top 420 give a rise of 34, bottom 416. Each rise is larger than the last, so the loop
    // ends within taken.size() passes.
    rise = reach.bottom - hit->top + kComboGap;
  }
  return rise;
}

void TComboViewImpl::DrawPopup(TPopup& popup, std::vector<TRect>& taken) {
  TCellLocator place(mTowerView, false);
  place.Set(popup.ring, popup.slot, false);
  // A damaged ring geometry can put a cell anywhere, or nowhere at all.
  const TVec2 point = place.GetPosition();
  // Returning here also skips taking a place and choosing the rise, so an unplaced popup is placed
  // at its first visible draw.
  if (!IsWithinScreenReach(point)) return;
  // The one layout is shared by all popups, so its text is reset for each draw.
  mLayout->SetText(TString::Format("%d", popup.points));
  const TRect cellBox = BoxAround(point);
  if (!popup.placed) {
    popup.rise = RiseClearOf(cellBox, taken);
    popup.placed = true;
  }
  const TRect box = Raised(cellBox, popup.rise);
  taken.push_back(InkReach(box));
  const float scale = ScaleAt(popup.progress);
  mLayout->Draw(box, scale, scale, 0.0f, TVec2(0, 0), 1.0f - popup.progress);
}

}  // namespace GUI
