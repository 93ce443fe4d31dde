// The combo view: a popup per score in the order scored, its size pulse and
// fade over two seconds of its own game clock, and where it is drawn.
#include "game/gui/effects/TComboViewImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "game/rules/control/TClockProxyRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/rules/StubTowerView.h"

namespace GUI {
namespace {

// The fixture's clock is built with 5000, but every progress check below depends only on how far
// the clock is advanced after a score. The tests therefore do not rely on where the clock starts.
class ComboViewTest : public testing::Test {
 protected:
  // The popup's progress after a draw.
  float ProgressAfterDraw() {
    // Draw is what brings the popups' progress up to date, so it runs before the front popup is
    // read.
    view.Draw();
    // The -1 keeps the helper from reading an empty list, and it fails any expected progress in
    // [0, 1].
    return view.GetPopups().empty() ? -1.0f : view.GetPopups().front().progress;
  }

  FakePlatform platform;
  FakeClock clock{5000};
  StubTowerView tower;
  TComboViewImpl view;
};

TEST(ComboViewPulse, GrowsShrinksAndGrowsTwiceMore) {
  struct PulseCase {
    float progress;
    float scale;
  };
  const std::vector<PulseCase> cases = {{0.0f, 0.8f},  {0.15f, 0.9f}, {0.3f, 1.0f},   {0.45f, 0.9f},
                                        {0.6f, 0.8f},  {0.7f, 0.9f},  {0.7999f, 1.0f}, {0.8f, 0.8f},
                                        {0.9f, 0.9f},  {1.0f, 1.0f}};
  for (const PulseCase& c : cases) {
    EXPECT_NEAR(TComboViewImpl::ScaleAt(c.progress), c.scale, 1e-3f) << c.progress;
  }
}

// Each coordinate is truncated and then spread 100 either side across and 50 above and below. For
// example, (412.7, 300.9) becomes (412, 300), giving 312..512 by 250..350.
TEST(ComboViewBox, IsCentredOnTheTruncatedPointAndWideEnoughForFourDigits) {
  EXPECT_EQ(TComboViewImpl::BoxAround(TVec2(412.7f, 300.9f)), TRect(312, 250, 512, 350));
  EXPECT_EQ(TComboViewImpl::BoxAround(TVec2(0, 0)), TRect(-100, -50, 100, 50));
}

// Scores arrive through the observer interface before any tower view is set. They are still
// recorded, and OnLevelEnd leaves them in place.
TEST_F(ComboViewTest, EachScoreAddsAPopupInTheOrderScored) {
  GamePlay::IScoringObserver& observer = view;
  observer.OnScore(3, 1, 2, 5, 150, false);
  observer.OnScore(4, 2, 0, 11, 400, true);
  observer.OnScore(5, 3, 7, 0, -20, false);
  view.SetTowerView(&tower);
  view.Draw();
  const std::vector<TComboViewImpl::TPopup>& popups = view.GetPopups();
  ASSERT_EQ(popups.size(), 3u);
  // Each row holds the ring, slot and points of one OnScore call, in call order.
  const int32_t expected[3][3] = {{2, 5, 150}, {0, 11, 400}, {7, 0, -20}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(popups[i].ring, expected[i][0]);
    EXPECT_EQ(popups[i].slot, expected[i][1]);
    EXPECT_EQ(popups[i].points, expected[i][2]);
    EXPECT_EQ(popups[i].progress, 0.0f) << "new: full alpha, scale 0.8";
  }
  EXPECT_FALSE(observer.IsBusy());
  observer.OnLevelEnd();
  EXPECT_EQ(view.GetPopups().size(), 3u);
}

// Progress is the popup's age over 2000 ms. For example, 1200 ms gives 0.6 and a scale of 0.8,
// while 1599 ms gives 0.7995, which sits just before the drop at 0.8.
TEST_F(ComboViewTest, APopupLivesTwoSecondsAndGoesAtTheFirstDrawPastThem) {
  view.SetTowerView(&tower);
  view.OnScore(3, 1, 1, 1, 90, false);
  struct AgeCase {
    uint32_t atMs;
    float scale;
  };
  uint32_t now = 0;
  for (const AgeCase& c : std::vector<AgeCase>{{600, 1.0f}, {1200, 0.8f}, {1599, 1.0f}, {1600, 0.8f}, {2000, 1.0f}}) {
    // The clock is advanced by the difference from the last case, so each case's time is measured
    // from the score.
    clock.Advance(c.atMs - now);
    now = c.atMs;
    const float progress = ProgressAfterDraw();
    EXPECT_FLOAT_EQ(progress, static_cast<float>(c.atMs) / 2000.0f) << c.atMs;
    EXPECT_NEAR(TComboViewImpl::ScaleAt(progress), c.scale, 2e-3f) << c.atMs;
  }
  // The second score comes at 2000 ms. One more millisecond puts only the first popup past its
  // life, so that one is dropped at the next Draw.
  view.OnScore(3, 1, 2, 2, 60, false);
  clock.Advance(1);
  view.Draw();
  ASSERT_EQ(view.GetPopups().size(), 1u) << "the first popup is past its life";
  EXPECT_EQ(view.GetPopups()[0].points, 60) << "the others keep their place";
}

TEST_F(ComboViewTest, WithoutATowerViewPopupsAgeUnseen) {
  view.OnScore(3, 1, 1, 1, 90, false);
  clock.Advance(1000);
  // 1000 of 2000 ms is 0.5, even though nothing was drawn.
  EXPECT_FLOAT_EQ(ProgressAfterDraw(), 0.5f);
  clock.Advance(1001);
  view.Draw();
  EXPECT_TRUE(view.GetPopups().empty());
}

// The 400 ms before the pause count, while the 5000 ms during it do not: 400/2000 = 0.2. After
// resuming, another 100 ms gives 500/2000 = 0.25.
TEST_F(ComboViewTest, PausingTheGameHoldsThePopups) {
  view.SetTowerView(&tower);
  view.OnScore(3, 1, 1, 1, 90, false);
  clock.Advance(400);
  GamePlay::TClockProxyRegistry::Instance().PauseAll();
  clock.Advance(5000);
  const float paused = ProgressAfterDraw();
  GamePlay::TClockProxyRegistry::Instance().ResumeAll();
  EXPECT_FLOAT_EQ(paused, 0.2f);
  clock.Advance(100);
  EXPECT_FLOAT_EQ(ProgressAfterDraw(), 0.25f);
}

// The text asks the platform for its font as it draws, which tells a drawn
// popup from one that ages unseen.
TEST_F(ComboViewTest, PopupsDrawInsideTwoDimensionalDrawingAndOnlyOverATowerView) {
  view.OnScore(3, 1, 1, 1, 90, false);
  platform.journal.Clear();
  view.Draw();
  // Without a tower view, Draw still opens and closes the 2D bracket but draws nothing inside it.
  EXPECT_EQ(platform.Calls(), (std::vector<std::string>{"Begin2d", "End2d"})) << "no tower view";
  view.SetTowerView(&tower);
  platform.journal.Clear();
  view.Draw();
  std::vector<std::string> calls = platform.Calls();
  ASSERT_GT(calls.size(), 2u);
  EXPECT_EQ(calls.front(), "Begin2d");
  EXPECT_EQ(calls.back(), "End2d");
  platform.journal.Clear();
  // With the bracket already open, Draw must neither open nor close it.
  platform.in2d = true;
  view.Draw();
  calls = platform.Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Begin2d"), 0) << "an open bracket is used as it is";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "End2d"), 0);
}

// A geometry whose every ring lies at one radius, whatever it is.
class OneRadiusGeometry final : public GamePlay::ITowerMeasurementView {
 public:
  explicit OneRadiusGeometry(float radius) : mRadius(radius) {}
  // 0.5235988 is π/6 radians, so twelve slots make a full turn.
  float GetPieceAngle() override { return 0.5235988f; }
  float GetRingRadius(int32_t) override { return mRadius; }
  float GetRingScaleX(int32_t) override { return 1; }
  float GetRingScaleY(int32_t) override { return 1; }
  float GetPieceHeight() override { return 0; }
  float GetRadius(int32_t) override { return mRadius; }
  float GetInnerRadius(int32_t) override { return mRadius; }
  float GetSlotStartAngle(int32_t, int32_t slot) override { return static_cast<float>(slot) * GetPieceAngle(); }
  float GetSlotEndAngle(int32_t, int32_t slot) override { return static_cast<float>(slot + 1) * GetPieceAngle(); }

 private:
  float mRadius;
};

// A damaged ring geometry puts a cell nowhere, or where no whole pixel
// can name it: its popups age unseen.
TEST_F(ComboViewTest, PopupsOverACellBeyondTheScreenAgeUnseen) {
  view.SetTowerView(&tower);
  // NaN, infinity, a value near the float maximum and a large negative radius. Each one puts the
  // cell where the popup cannot be drawn.
  for (const float radius : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             3e38f, -1e9f}) {
    SCOPED_TRACE(radius);
    OneRadiusGeometry geometry(radius);
    tower.measurement = &geometry;
    view.OnScore(3, 1, 1, 1, 90, false);
    platform.journal.Clear();
    view.Draw();
    EXPECT_EQ(platform.Calls(), (std::vector<std::string>{"Begin2d", "End2d"}));
    // 2001 ms is past the 2000 ms life, so the popup must still be dropped after being held back
    // from drawing.
    clock.Advance(2001);
    view.Draw();
    EXPECT_TRUE(view.GetPopups().empty());
    // The geometry is destroyed at the end of this iteration, so the stub must not keep pointing
    // at it.
    tower.measurement = nullptr;
  }
}

}  // namespace
}  // namespace GUI
