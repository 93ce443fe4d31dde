// The closing animation of a won level: the quote panel's fade-in, the flash
// and its callback, the banner and backdrop, the expert sparkles, and its
// place in the level result, all on game clocks.
#include "game/gui/effects/TEndLevelAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gui/progress/TWorldData.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "tests/game/gui/views/ViewTestKit.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/rules/StubTowerView.h"

namespace GUI {
namespace {

const TVec2 kAnimationCentre(400, 300);

// Each animation writes itself into the shared level result. The constructor and destructor both
// reset that result, so no test sees another test's animation or expert flag.
class EndLevelAnimationTest : public testing::Test {
 protected:
  EndLevelAnimationTest() { Result() = {}; }
  ~EndLevelAnimationTest() override { Result() = {}; }

  // This is a singleton shared by every test and by the animation itself.
  static GamePlay::TLevelResult& Result() { return GamePlay::TWorldData::Instance().GetLevelResult(); }

  std::shared_ptr<IGraphic> Picture(const std::string& name) {
    // Each picture writes its draws into journal under its name. DrawsOf and the name checks below
    // depend on this.
    return std::make_shared<RecordingGraphic>(name, &journal, 1);
  }

  // The sparkle list is passed in order. The tests read index 1 as the glow and the last entry as
  // the twinkles.
  std::unique_ptr<TEndLevelAnimation> Make(std::vector<std::string> jewels = {"jewel-0", "jewel-1", "jewel-2"}) {
    std::vector<std::shared_ptr<IGraphic>> sparkles;
    for (const std::string& name : jewels) sparkles.push_back(Picture(name));
    return std::make_unique<TEndLevelAnimation>(&host, Picture("flash"), Picture("backdrop"), std::move(sparkles),
                                                Picture("banner"), Picture("fourth"));
  }

  // The draws of one picture since the journal was last cleared.
  std::vector<RecordedDraw> DrawsOf(const std::string& name) const {
    std::vector<RecordedDraw> draws;
    for (const RecordedDraw& draw : journal) {
      if (draw.name == name) draws.push_back(draw);
    }
    return draws;
  }

  FakePlatform platform;
  FakeClock clock{5000};
  StubTowerView host;
  std::vector<RecordedDraw> journal;
};

// ---- The quote panel.

TEST_F(EndLevelAnimationTest, StepsEveryTenMillisecondsFadeThePanelInOverThirtyFourSteps) {
  // Each 10 ms step adds 0.03: 33 steps give 0.99. The 34th step would reach 1.02, so it is capped
  // at 1.0 and Advance reports done.
  auto animation = Make();
  GamePlay::IEndLevelAnimationView& view = *animation;
  view.Start("Title", "A quote");
  for (int step = 1; step <= 33; ++step) {
    clock.Advance(10);
    EXPECT_FALSE(view.Advance()) << step;
  }
  EXPECT_NEAR(animation->GetPanel().GetProgress(), 0.99f, 1e-4f);
  EXPECT_FALSE(view.IsDone());
  clock.Advance(10);
  EXPECT_TRUE(view.Advance());
  EXPECT_FLOAT_EQ(animation->GetPanel().GetProgress(), 1.0f);
  EXPECT_TRUE(view.IsDone());
  EXPECT_EQ(animation->GetPanel().GetQuote(), "A quote");

  // The 500 ms idle gap would complete the fade if it counted. After a restart and one step, 0.03
  // shows that only time since Start counts.
  clock.Advance(500);
  view.Start("Title", "Another quote");
  EXPECT_EQ(animation->GetPanel().GetProgress(), 0.0f) << "Start begins the fade anew";
  EXPECT_FALSE(view.IsDone());
  clock.Advance(10);
  view.Advance();
  EXPECT_NEAR(animation->GetPanel().GetProgress(), 0.03f, 1e-5f) << "time before Start does not count";
}

TEST_F(EndLevelAnimationTest, SkipToEndShowsThePanelAtFullAlphaAtOnce) {
  auto animation = Make();
  animation->Start("Title", "A quote");
  animation->SkipToEnd();
  EXPECT_TRUE(animation->IsDone());
  EXPECT_EQ(animation->GetPanel().GetProgress(), 1.0f);
  // The panel's title text is fixed, and this check pins it.
  EXPECT_EQ(std::string(TQuotePanel::kTitle), "Expert Quote Awarded!");
}

// ---- The flash and the banner.

TEST_F(EndLevelAnimationTest, TheFlashShrinksAsItFadesInThenCallsBackOnceAndDrawsNoMore) {
  // Alpha is elapsed/1000 and scale is 6·(1 − elapsed/1000). For example, 250 ms gives alpha 0.25
  // and scale 4.5. The flash is drawn with blend mode 2, at the position passed in.
  auto animation = Make();
  int calls = 0;
  animation->StartFlash([&calls] { ++calls; });
  struct FlashCase {
    uint32_t atMs;
    float alpha;
    float scale;
  };
  const std::vector<FlashCase> cases = {{0, 0.0f, 6.0f}, {250, 0.25f, 4.5f}, {500, 0.5f, 3.0f}, {1000, 1.0f, 0.0f}};
  uint32_t now = 0;
  for (const FlashCase& c : cases) {
    clock.Advance(c.atMs - now);
    now = c.atMs;
    journal.clear();
    animation->DrawFlash(TVec2(410, 290));
    const std::vector<RecordedDraw> draws = DrawsOf("flash");
    ASSERT_EQ(draws.size(), 1u) << c.atMs;
    EXPECT_FLOAT_EQ(draws[0].alpha, c.alpha) << c.atMs;
    EXPECT_FLOAT_EQ(draws[0].scaleX, c.scale) << c.atMs;
    EXPECT_EQ(draws[0].blendMode, 2);
    EXPECT_EQ(draws[0].rotation, 0.0f);
    EXPECT_EQ(draws[0].pos.x, 410.0f);
  }
  // At exactly 1000 ms the flash still draws, and the callback has not yet run.
  EXPECT_EQ(calls, 0);
  clock.Advance(1);
  journal.clear();
  animation->DrawFlash(kAnimationCentre);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(journal.empty()) << "the frame that calls back draws nothing";
  EXPECT_TRUE(animation->IsFlashDone());
  clock.Advance(5000);
  animation->DrawFlash(kAnimationCentre);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(DrawsOf("flash").empty());

  // Restarting the flash rearms it for exactly one more callback, however many draws follow.
  animation->StartFlash([&calls] { ++calls; });
  EXPECT_FALSE(animation->IsFlashDone());
  clock.Advance(1001);
  animation->DrawFlash(kAnimationCentre);
  animation->DrawFlash(kAnimationCentre);
  EXPECT_EQ(calls, 2) << "once per StartFlash";
}

TEST_F(EndLevelAnimationTest, ACallbackThatDeletesTheAnimationIsTheLastThingItDoes) {
  auto animation = Make();
  // The callback destroys the animation from inside DrawFlash. The test needs DrawFlash to touch
  // nothing of the animation after calling it, and needs the destructor to clear the level
  // result's link.
  animation->StartFlash([&animation] { animation.reset(); });
  clock.Advance(1001);
  animation->DrawFlash(kAnimationCentre);
  EXPECT_EQ(animation, nullptr);
  EXPECT_EQ(Result().endLevelAnimation, nullptr);
}

TEST_F(EndLevelAnimationTest, TheFlashHoldsWhileTheGameClocksArePaused) {
  auto animation = Make();
  int calls = 0;
  animation->StartFlash([&calls] { ++calls; });
  clock.Advance(500);
  GamePlay::TClockProxyRegistry::Instance().PauseAll();
  // Only the 500 ms before the pause count, so alpha is 0.5 and the 1000 ms mark that fires the
  // callback is never reached.
  clock.Advance(5000);
  animation->DrawFlash(kAnimationCentre);
  GamePlay::TClockProxyRegistry::Instance().ResumeAll();
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(DrawsOf("flash").size(), 1u);
  EXPECT_FLOAT_EQ(DrawsOf("flash")[0].alpha, 0.5f);
}

TEST_F(EndLevelAnimationTest, TheBannerAndTheBackdropFadeInOverOneSecondOnceShown) {
  auto animation = Make();
  // Before ShowBanner, neither pass draws anything.
  animation->DrawFlash(kAnimationCentre);
  animation->DrawPanel(kAnimationCentre);
  EXPECT_TRUE(journal.empty()) << "nothing before the banner shows";
  animation->ShowBanner(true);
  EXPECT_TRUE(animation->GetBannerFlag());
  // These are increments, not absolute times: 0, 500, 1000 and 4000 ms since ShowBanner give alpha
  // 0, 0.5, 1 and then 1, held.
  for (const auto& [afterMs, alpha] : std::vector<std::pair<uint32_t, float>>{{0, 0.0f}, {500, 0.5f}, {500, 1.0f},
                                                                              {3000, 1.0f}}) {
    clock.Advance(afterMs);
    journal.clear();
    animation->DrawFlash(kAnimationCentre);
    animation->DrawPanel(TVec2(380, 310));
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].name, "banner");
    EXPECT_FLOAT_EQ(journal[0].alpha, alpha);
    // The banner stands at (400, 300) at double scale, whatever position DrawPanel is given. The
    // backdrop follows DrawPanel's position.
    EXPECT_EQ(journal[0].pos.x, 400.0f);
    EXPECT_EQ(journal[0].pos.y, 300.0f);
    EXPECT_EQ(journal[0].scaleX, 2.0f);
    EXPECT_EQ(journal[1].name, "backdrop");
    EXPECT_FLOAT_EQ(journal[1].alpha, alpha);
    EXPECT_EQ(journal[1].pos.x, 380.0f);
    EXPECT_FLOAT_EQ(journal[1].scaleX, 1.6666f);
  }
  // The last picture given to the constructor is never drawn by these passes.
  EXPECT_TRUE(DrawsOf("fourth").empty());
}

// The banner's flag says whether the level took tutorial settings: only
// then does the paper close it; the backdrop closes every won level.
TEST_F(EndLevelAnimationTest, ThePaperClosesOnlyALevelThatTakesTutorialSettings) {
  // A fresh animation for each flag, with one second on the clock so the fades have finished.
  for (const bool tutorialSettings : {false, true}) {
    auto animation = Make();
    animation->ShowBanner(tutorialSettings);
    clock.Advance(1000);
    journal.clear();
    animation->DrawFlash(kAnimationCentre);
    animation->DrawPanel(kAnimationCentre);
    std::vector<std::string> names;
    for (const RecordedDraw& draw : journal) names.push_back(draw.name);
    const std::vector<std::string> expected = tutorialSettings ? std::vector<std::string>{"banner", "backdrop"}
                                                               : std::vector<std::string>{"backdrop"};
    EXPECT_EQ(names, expected) << tutorialSettings;
  }
}

TEST_F(EndLevelAnimationTest, BothDrawsStayInsideTwoDimensionalDrawing) {
  auto animation = Make();
  animation->ShowBanner(false);
  platform.journal.Clear();
  animation->DrawFlash(kAnimationCentre);
  animation->DrawPanel(kAnimationCentre);
  // Each draw call opens and closes its own bracket when none is open.
  EXPECT_EQ(platform.Calls(), (std::vector<std::string>{"Begin2d", "End2d", "Begin2d", "End2d"}));
  platform.journal.Clear();
  platform.in2d = true;
  // With a bracket already open, DrawPanel issues no bracket calls at all.
  animation->DrawPanel(kAnimationCentre);
  EXPECT_TRUE(platform.Calls().empty()) << "an open bracket is left open";
}

// Over the score table the sheet shows whole at once: the paper, the glow
// behind the texts, then the sparkles of an expert level, each once. The
// page moves with the sheet: the middle column of the panel's boxes, at the
// height of the screen's middle, stands at the sheet's position, where the
// glow shines.
TEST_F(EndLevelAnimationTest, TheQuoteSheetLaysThePaperTheBackdropAndTheSparklesAtFullStrength) {
  const TVec2 sheet(390, 250);
  for (const bool expert : {false, true}) {
    // The expert flag is read from the shared level result. The fixture's destructor clears it.
    Result().expert = expert;
    auto animation = Make();
    animation->ShowBanner(false);
    journal.clear();
    // The sheet draws the paper even after ShowBanner(false), and draws everything at alpha 1 with
    // no fade.
    animation->DrawQuoteSheet(sheet);
    std::vector<std::string> names;
    for (const RecordedDraw& draw : journal) names.push_back(draw.name);
    const std::vector<std::string> expected =
        expert ? std::vector<std::string>{"banner", "backdrop", "jewel-1"} : std::vector<std::string>{"banner", "backdrop"};
    EXPECT_EQ(names, expected) << expert;
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0].alpha, 1.0f);
    // For example, with a page middle at x = m and a sheet at 390, the paper stands at 400 + 390 −
    // m.
    EXPECT_FLOAT_EQ(journal[0].pos.x, 400.0f + sheet.x - TQuotePanel::kPageMiddleX) << "the paper moves with the page";
    EXPECT_EQ(journal[0].pos.y, sheet.y) << "the screen's middle, where the paper stands, to the sheet's height";
    EXPECT_EQ(journal[0].scaleX, 2.0f);
    EXPECT_EQ(journal[1].alpha, 1.0f);
    EXPECT_EQ(journal[1].pos.x, sheet.x);
    EXPECT_EQ(journal[1].pos.y, sheet.y);
  }
}

// On the sheet the twinkles hop about its position as they do about the
// tower's centre on the play screen.
TEST_F(EndLevelAnimationTest, TheQuoteSheetsTwinklesHopAboutItsPosition) {
  Result().expert = true;
  auto animation = Make();
  animation->DrawQuoteSheet(TVec2(400, 250));  // starts the sparkles' clock
  // At 1500 ms the glow has finished and the twinkles are drawn. There are four draws, two for
  // each point.
  clock.Advance(1500);
  journal.clear();
  animation->DrawQuoteSheet(TVec2(400, 250));
  const std::vector<RecordedDraw> twinkles = DrawsOf("jewel-2");
  ASSERT_EQ(twinkles.size(), 4u);
  EXPECT_EQ(twinkles[0].pos.x, 364.0f);
  // The sheet's y of 250 lies 50 above the play screen's centre of 300, so each twinkle point
  // moves up by 50.
  EXPECT_EQ(twinkles[0].pos.y, 214.0f) << "the play screen's (364, 264), 50 higher";
  EXPECT_EQ(twinkles[1].pos.x, 400.0f);
  EXPECT_EQ(twinkles[1].pos.y, 210.0f);
}

// ---- The sparkles.

TEST_F(EndLevelAnimationTest, SparklesShowOnlyForAnExpertLevel) {
  auto animation = Make();
  host.showingMessage = true;
  // Two seconds in, with the message up, a level that is not expert still draws no sparkles.
  clock.Advance(2000);
  animation->DrawFlash(kAnimationCentre);
  EXPECT_TRUE(journal.empty());
  // The flag is read at draw time, so setting it after construction takes effect on the next draw.
  Result().expert = true;
  animation->DrawFlash(kAnimationCentre);
  EXPECT_EQ(DrawsOf("jewel-1").size(), 1u);
}

// With the level-end message up they come with the flash, behind the front
// scene; without it with the panel.
TEST_F(EndLevelAnimationTest, TheMessageDecidesWhichPassDrawsTheSparkles) {
  Result().expert = true;
  auto animation = Make();
  for (const bool showing : {true, false}) {
    host.showingMessage = showing;
    journal.clear();
    animation->DrawFlash(kAnimationCentre);
    // With the message up, the sparkles come with the flash and DrawPanel leaves them out. Without
    // the message, it is the other way round.
    EXPECT_EQ(DrawsOf("jewel-1").size(), showing ? 1u : 0u) << showing;
    journal.clear();
    animation->DrawPanel(kAnimationCentre);
    EXPECT_EQ(DrawsOf("jewel-1").size(), showing ? 0u : 1u) << showing;
  }
}

TEST_F(EndLevelAnimationTest, TheGlowFadesInThenTwoTwinklesHopBetweenTheirPoints) {
  Result().expert = true;
  auto animation = Make();
  struct GlowCase {
    uint32_t atMs;
    float alpha;
  };
  uint32_t now = 0;
  // For the first second only the glow is drawn, at alpha elapsed/1000.
  for (const GlowCase& c : std::vector<GlowCase>{{0, 0.0f}, {500, 0.5f}, {999, 0.999f}}) {
    clock.Advance(c.atMs - now);
    now = c.atMs;
    journal.clear();
    animation->DrawPanel(TVec2(400, 300));
    ASSERT_EQ(journal.size(), 1u) << "the glow alone in the first second";
    EXPECT_EQ(journal[0].name, "jewel-1");
    EXPECT_FLOAT_EQ(journal[0].alpha, c.alpha);
  }
  struct TwinkleCase {
    uint32_t atMs;
    TVec2 first;
    float firstSize;
    TVec2 second;
    float secondSize;
  };
  // The first twinkle stays at (364, 264) while the second moves from (400, 260) to it by 2250 ms.
  // By 6100 ms both stand at new points.
  const std::vector<TwinkleCase> cases = {
      {1500, TVec2(364, 264), 0.0f, TVec2(400, 260), 2.0f},
      {2250, TVec2(364, 264), 1.0f, TVec2(364, 264), 0.0f},
      {6100, TVec2(452, 306), 1.6f, TVec2(352, 280), 26.0f / 15.0f},
  };
  for (const TwinkleCase& c : cases) {
    clock.Advance(c.atMs - now);
    now = c.atMs;
    journal.clear();
    animation->DrawPanel(TVec2(400, 300));
    ASSERT_EQ(journal.size(), 5u) << c.atMs;
    EXPECT_FLOAT_EQ(journal[0].alpha, 1.0f);
    // Each point is drawn twice: first both points with blend mode 0, then both again with mode 2.
    // The second point is always drawn at alpha 0.7.
    const float alphas[] = {1.0f, 0.7f, 1.0f, 0.7f};
    const int32_t modes[] = {0, 0, 2, 2};
    for (size_t i = 0; i < 4; ++i) {
      const RecordedDraw& twinkle = journal[i + 1];
      const TVec2& point = i % 2 == 0 ? c.first : c.second;
      SCOPED_TRACE(testing::Message() << c.atMs << " draw " << i);
      EXPECT_EQ(twinkle.name, "jewel-2");
      EXPECT_EQ(twinkle.blendMode, modes[i]);
      EXPECT_FLOAT_EQ(twinkle.alpha, alphas[i]);
      EXPECT_EQ(twinkle.pos.x, point.x);
      EXPECT_EQ(twinkle.pos.y, point.y);
      EXPECT_NEAR(twinkle.scaleX, i % 2 == 0 ? c.firstSize : c.secondSize, 1e-5f);
    }
  }
}

TEST_F(EndLevelAnimationTest, AShortSparkleListLendsItsLastEntryAndAnEmptyOneDrawsNothing) {
  Result().expert = true;
  struct ListCase {
    std::vector<std::string> jewels;
    std::string glow;
    std::string twinkle;
  };
  // With one or two entries the glow is the last entry. With four, the glow is "b" and the last
  // twinkle draw names "d". An empty list draws no glow and no twinkles.
  const std::vector<ListCase> cases = {
      {{"a"}, "a", "a"}, {{"a", "b"}, "b", "b"}, {{"a", "b", "c", "d"}, "b", "d"}, {{}, "", ""}};
  for (const ListCase& c : cases) {
    auto animation = Make(c.jewels);
    // The first draw starts the sparkles' clock, so the draw 1500 ms later falls in the twinkle
    // phase.
    animation->DrawPanel(kAnimationCentre);
    clock.Advance(1500);
    journal.clear();
    animation->DrawPanel(kAnimationCentre);
    if (c.glow.empty()) {
      EXPECT_TRUE(journal.empty());
      continue;
    }
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0].name, c.glow);
    EXPECT_EQ(journal[4].name, c.twinkle);
  }
}

// ---- The level result.

TEST_F(EndLevelAnimationTest, TheLevelResultNamesTheLatestAnimationAndForgetsOneThatGoes) {
  // Constructing an animation makes it the level result's current one. Destroying an older
  // animation leaves the newer in place, and destroying the current one clears the link to null.
  auto first = Make();
  EXPECT_EQ(Result().endLevelAnimation, first.get());
  auto second = Make();
  EXPECT_EQ(Result().endLevelAnimation, second.get());
  first.reset();
  EXPECT_EQ(Result().endLevelAnimation, second.get()) << "an older one leaves the newer in place";
  second.reset();
  EXPECT_EQ(Result().endLevelAnimation, nullptr);
}

}  // namespace
}  // namespace GUI
