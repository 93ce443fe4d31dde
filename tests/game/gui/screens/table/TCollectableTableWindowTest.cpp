// The end-of-level score table over results the tests make: the reveal's
// rows and times, the counting of the bonuses, the elapsed time, the commit
// at creation, the quote, and the window going before its tasks, its Lua
// functions and the tower it reaches.
#include "game/gui/screens/TCollectableTableWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/gui/effects/IEndLevelAnimation.h"
#include "game/gui/progress/TLevelStatusTable.h"
#include "game/gui/progress/TMetricDataMgr.h"
#include "game/gui/progress/TMetrics.h"
#include "game/gui/progress/TWorldData.h"
#include "game/rules/pieces/PieceAs.h"
#include "game/rules/pieces/TPowerUpPiece.h"
#include "game/rules/scoring/IEndLevelAnimationView.h"
#include "online/TVqHiscores.h"
#include "platform/prefs/TPrefs.h"
#include "tests/game/gui/screens/table/TableRig.h"
#include "tests/support/rules/KitPieceFactory.h"
#include "tests/support/rules/KitPowerUps.h"
#include "tests/support/rules/KitTower.h"
#include "tests/support/rules/NullPieceViews.h"
#include "tests/support/rules/RecordingGameRecords.h"
#include "tests/support/rules/RecordingScoringModel.h"
#include "tests/support/rules/RecordingSoundView.h"

namespace GUI {
namespace {

using GamePlay::TLevelKey;
using RowTimes = std::vector<std::pair<std::string, uint32_t>>;

// One level's result as the table reads it. The four scores are what the level earned, and
// earlierTotal is the running total carried from earlier levels.
struct TableLevel {
  TLevelKey key;
  int32_t levelScore;
  int32_t powerUpBonus;
  int32_t timeBonus;
  int32_t blockerBonus;
  int32_t earlierTotal = 0;
};

// Writes the level into the shared level result that the table window reads when it is created, so
// it must run before AddTable.
void SetResult(const TableLevel& level) {
  GamePlay::TLevelResult& result = GamePlay::TWorldData::Instance().GetLevelResult();
  result.level = level.key;
  // The piece, match and time values are fixed, so that the text tests can check the labels
  // against them.
  result.activationCount = 42;
  result.matchCount = 7;
  result.elapsedMs = 125000;
  result.levelScore = level.levelScore;
  result.powerUpBonus = level.powerUpBonus;
  result.timeBonus = level.timeBonus;
  result.blockerBonus = level.blockerBonus;
  // The total includes the earlier levels. For example, {1, 2} with 1000, 200 and earlier 300
  // gives 1500.
  result.totalScore =
      level.earlierTotal + level.levelScore + level.powerUpBonus + level.timeBonus + level.blockerBonus;
}

// Rows and buttons are read through the rig, and each Update() is taken as 10 ms of table time.
class CollectableTableTest : public TableRig {
 protected:
  // Every row's first showing, in order, over the given time.
  RowTimes RevealOver(uint32_t milliseconds) {
    RowTimes shown;
    // The 10 ms step matches one Update(), so a row first seen on the 53rd update is recorded at
    // 530.
    for (uint32_t now = 10; now <= milliseconds; now += 10) {
      Update();
      for (const char* row : kRowNames) {
        // Only the first showing of a row is recorded, so rows that stay shown add no later
        // entries.
        const bool seen = std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return s.first == row; });
        if (!seen && Shown(row)) shown.emplace_back(row, now);
      }
    }
    return shown;
  }
};

// ---- The reveal.

TEST_F(CollectableTableTest, TheRevealShowsTheRowsOfTheLevelInOrderAndAtTheirTimes) {
  // Every level shows its first four rows together at 530 ms.
  const RowTimes firstRows = {{"DestroyedPieces", 530}, {"MatchCombos", 530}, {"ElapsedTime", 530}, {"LevelScore", 530}};
  // Builds the expected list from the four first rows followed by the rows particular to the case.
  auto with = [&](RowTimes rest) {
    RowTimes all = firstRows;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  struct Case {
    const char* what;
    TableLevel level;
    RowTimes rows;
  };
  // The fade ends at 510 ms; each step waits for the one before and then
  // for its own delay; the time bonus counts 30 per 10 ms.
  const Case cases[] = {
      {"Journey, blocker bonus, target reached",
       {{1, 1}, 600, 300, 300, 200},
       with({{"PowerUpBonus", 1530}, {"TimeBonus", 2530}, {"BlockerBonus", 3130}, {"TotalScore", 4130},
             {"ExpertScore", 5130}})},
      {"Journey, no blocker bonus, below the target",
       {{1, 1}, 300, 100, 60, 0},
       with({{"PowerUpBonus", 1530}, {"TimeBonus", 2530}, {"TotalScore", 3050}})},
      {"Journey level without a target: every score reaches it",
       {{1, 2}, 300, 100, 60, 0, 5000},
       with({{"PowerUpBonus", 1530}, {"TimeBonus", 2530}, {"TotalScore", 3050}, {"ExpertScore", 4050}})},
      {"Zen, no blocker bonus, target reached by the bonus",
       {{0, 1}, 400, 200, 0, 0},
       with({{"PowerUpBonus", 1530}, {"TotalScore", 2530}, {"ExpertScore", 3530}})},
      {"Zen, blocker bonus, below the target",
       {{0, 1}, 100, 0, 0, 50},
       with({{"PowerUpBonus", 1530}, {"BlockerBonus", 2530}, {"TotalScore", 3530}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetResult(c.level);
    TCollectableTableWindow* window = AddTable();
    // 7000 ms is 700 updates, long enough for the slowest case, which ends at 5130.
    EXPECT_EQ(RevealOver(7000), c.rows);
    // The window must report its counting finished once the reveal is over.
    EXPECT_TRUE(window->IsCounted());
    EXPECT_EQ(Label("TotalScore"), std::to_string(Result().totalScore)) << "every bonus counted in";
    // Removing the window ends its life when the unique pointer leaves scope, so the next case's
    // table starts alone in the area.
    std::unique_ptr<TWindow> gone = area->RemoveChild(window);
  }
}

TEST_F(CollectableTableTest, TheBlackFadeIsFullFiveHundredMillisecondsAfterItStarts) {
  SetResult({{1, 1}, 600, 0, 0, 0});
  AddTable();
  // Before any update the fade has not begun.
  EXPECT_FLOAT_EQ(fade->GetAlpha(), 0.0f);
  // The first update only starts the fade, so the 500 ms count begins here.
  Update();  // the fade starts
  // 490 ms in, the alpha is close to full but not full yet.
  Update(49);
  EXPECT_LT(fade->GetAlpha(), 1.0f);
  EXPECT_GT(fade->GetAlpha(), 0.9f);
  // The 50th update after the start makes it exactly 500 ms and the fade full.
  Update();
  EXPECT_FLOAT_EQ(fade->GetAlpha(), 1.0f);
}

TEST_F(CollectableTableTest, TheFirstDrawHidesTheButtonsThatTheRevealShows) {
  SetResult({{1, 1}, 600, 0, 0, 0});
  TCollectableTableWindow* window = AddTable();
  window->Draw();
  // The first Draw hides every button, whatever the layout left shown.
  for (const char* button : kButtonNames) EXPECT_FALSE(Shown(button)) << button;
  // At 530 ms, the time of the first rows, quit, viewhighscores and backtomain show, while
  // continue still waits.
  Update(53);
  EXPECT_TRUE(Shown("quit"));
  EXPECT_TRUE(Shown("viewhighscores"));
  EXPECT_TRUE(Shown("backtomain"));
  EXPECT_FALSE(Shown("continueButton"));
  for (const char* button : kButtonNames) area->FindChild(button)->ClearFlags(kWindowVisible);
  // A second Draw leaves the visibility the test set, so the hidden quit stays hidden.
  window->Draw();
  EXPECT_FALSE(Shown("quit")) << "only the first draw sets the buttons";
}

// The portal mode stays for the rest of the process, so the table of the
// "-msn" portal is played in a child process: from its creation on, through
// the reveal and the quote, its hiscores button never shows.
TEST_F(CollectableTableTest, PortalModeOneKeepsTheHiscoresButtonHidden) {
  // The child ends through std::_Exit, which skips destructors and exit handlers, so only the exit
  // code carries the verdict: 0 when the hiscores button never showed while quit and backtomain
  // did.
  EXPECT_EXIT(
      {
        TGameApp::Instance().ParseCommandLine("-msn");
        SetResult({{1, 1}, 1200, 0, 0, 0});
        TCollectableTableWindow* window = AddTable();
        bool everShown = Shown("viewhighscores");
        window->Draw();
        for (int update = 0; update < 300; ++update) {
          // 300 updates cover 3000 ms, past the whole reveal of a level without bonuses.
          Update();
          everShown = everShown || Shown("viewhighscores");
        }
        Lua("ShowEndLevelQuote()", "gShowed");
        Update(200);
        everShown = everShown || Shown("viewhighscores");
        std::_Exit(!everShown && Shown("quit") && Shown("backtomain") ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A level score of 100 stays below the target, so there is no quote, and continue shows at the end
// of the reveal.
TEST_F(CollectableTableTest, ContinueShowsAtTheEndWhenThereIsNoQuoteToShow) {
  SetResult({{1, 1}, 100, 0, 0, 0});
  TCollectableTableWindow* window = AddTable();
  window->Draw();
  Update(400);
  EXPECT_TRUE(Shown("continueButton"));
  // With no quote to show, the quote counts as shown.
  EXPECT_EQ(Lua("gShowed = IsShowedEndLevelQuote()", "gShowed"), "true");
}

// StartLevel opens the level the metrics record. The record is written at the total step, not at
// creation.
TEST_F(CollectableTableTest, TheTotalStepRecordsACompletedLevelOnce) {
  GamePlay::TMetrics& metrics = *TGameApp::Instance().GetMetrics();
  metrics.StartLevel({1, 1}, false);
  const size_t before = metrics.GetRecords().GetCount();
  SetResult({{1, 1}, 600, 0, 0, 0});
  AddTable();
  // 303 updates stop just before the total's step.
  Update(303);
  EXPECT_EQ(metrics.GetRecords().GetCount(), before) << "before the total shows";
  // The next update shows the total and writes exactly one record.
  Update();
  EXPECT_TRUE(Shown("TotalScore"));
  ASSERT_EQ(metrics.GetRecords().GetCount(), before + 1);
  const GamePlay::TMetricDataMgr::TMetricData& record = metrics.GetRecords().Get(before);
  EXPECT_STREQ(record.GetName().CStr(), "LevelCompleteJourney");
  // Field 2 holds whether the level failed, and "0" marks a completed one.
  EXPECT_STREQ(record.GetFieldText(2).CStr(), "0") << "not failed";
  // Further updates must not record the level again.
  Update(300);
  EXPECT_EQ(metrics.GetRecords().GetCount(), before + 1);
}

// ---- Counting.

// A tower of its own with power-up pieces at the cells the test writes.
class PowerUpTowerTest : public CollectableTableTest {
 protected:
  // The tower is built from the rig's recording kit, so that set-off pieces leave no real effects.
  void Build(const std::vector<std::string>& rings) {
    GamePlay::TTowerSetup setup;
    setup.scoring = &scoring;
    setup.powerUpFactory = &powerUps;
    setup.sound = &sound;
    setup.metrics = &records;
    setup.results = &records;
    // Each string is one ring. "P" marks a power-up piece, and other characters are pieces of
    // another kind.
    kit = std::make_unique<KitTower>(pieces, setup, rings);
    // The table finds the tower through the level result, so clearing this pointer stands for the
    // play window being gone.
    Result().tower = kit->tower.get();
  }

  // The cells still holding a power-up piece not yet set off, "ring slot".
  std::vector<std::string> PowerUpCells() {
    std::vector<std::string> cells;
    for (int32_t ring = 0; ring < static_cast<int32_t>(kit->tower->GetRingCount()); ++ring) {
      for (int32_t slot = 0; slot < static_cast<int32_t>(kit->tower->GetSlotCount()); ++slot) {
        GamePlay::TPiecePtr piece = kit->tower->GetPiece(ring, slot);
        auto* powerUp = GamePlay::PieceAs<GamePlay::TPowerUpPiece>(piece.get());
        // Only pieces not yet set off are listed.
        if (powerUp && !powerUp->IsTriggered()) cells.push_back(std::to_string(ring) + " " + std::to_string(slot));
      }
    }
    return cells;
  }

  RecordingGameRecords records;
  RecordingSoundView sound;
  NullPieceViewFactory views;
  KitPieceFactory pieces{&views, &sound, &records};
  RecordingPowerUpFactory powerUps;
  RecordingScoringModel scoring;
  std::unique_ptr<KitTower> kit;
};

// Three power-up pieces share the bonus of 300, so each step is 100. Each call with a 500 ms delay
// sets off the first piece left in ring and slot order ("0 2" first). It moves 100 from the bonus
// into the level score: 500 to 600, 700, then 800 with the third call done.
TEST_F(PowerUpTowerTest, ThePowerUpBonusCountsAStepPerPieceAndSetsOffOnePieceAPerCall) {
  Build({"..P.P", "P"});
  SetResult({{1, 1}, 500, 300, 0, 0});
  TCollectableTableWindow* window = AddTable();
  EXPECT_EQ(window->GetPowerUpStep(), 100);
  struct Expected {
    bool done;
    int32_t left;
    std::vector<std::string> cells;
    const char* levelScore;
  };
  const Expected calls[] = {
      {false, 200, {"0 4", "1 0"}, "600"},
      {false, 100, {"1 0"}, "700"},
      {true, 0, {}, "800"},
  };
  for (const Expected& call : calls) {
    EXPECT_EQ(window->CountPowerUpBonus(500), call.done);
    EXPECT_EQ(Result().powerUpBonus, call.left) << "written back";
    EXPECT_EQ(PowerUpCells(), call.cells) << "ring order, then slot order";
    EXPECT_EQ(Label("LevelScore"), call.levelScore);
    EXPECT_EQ(Label("PowerUpBonus"), "+" + std::to_string(call.left));
  }
  EXPECT_TRUE(Shown("PowerUpBonus"));
  EXPECT_TRUE(Shown("PowerUpBonusHL"));
  EXPECT_EQ(Label("TotalScore"), "800");
}

// With delay 0 one call sets off all three pieces and moves the whole 300 into the score.
TEST_F(PowerUpTowerTest, WithoutDelayEveryPieceGoesOffAndTheWholeBonusCounts) {
  Build({"..P.P", "P"});
  SetResult({{1, 1}, 500, 300, 0, 0});
  TCollectableTableWindow* window = AddTable();
  EXPECT_TRUE(window->CountPowerUpBonus(0));
  EXPECT_EQ(PowerUpCells(), std::vector<std::string>{});
  EXPECT_EQ(Result().powerUpBonus, 0);
  EXPECT_EQ(Label("TotalScore"), "800");
}

// With no power-up piece, or no tower at all, the step is 0 and one call counts the whole bonus
// even with a delay.
TEST_F(PowerUpTowerTest, WithoutPowerUpPiecesOrTowerTheWholeBonusCountsInOneCall) {
  struct Case {
    const char* what;
    bool tower;
  };
  for (const Case c : {Case{"no power-up piece left", true}, Case{"the play window and its tower gone", false}}) {
    SCOPED_TRACE(c.what);
    // The ring "01" holds no "P", so the tower exists but has no power-up piece.
    Build({"01"});
    if (!c.tower) Result().tower = nullptr;
    SetResult({{1, 1}, 500, 300, 0, 0});
    TCollectableTableWindow* window = AddTable();
    EXPECT_EQ(window->GetPowerUpStep(), 0);
    EXPECT_TRUE(window->CountPowerUpBonus(500));
    EXPECT_EQ(Result().powerUpBonus, 0);
    std::unique_ptr<TWindow> gone = area->RemoveChild(window);
  }
}

// After one of three steps, 200 remain. Once the tower is cleared from the result and destroyed,
// the next call still counts a step of 100 but sets off nothing.
TEST_F(PowerUpTowerTest, ATowerGoneDuringTheCountIsLeftAlone) {
  Build({"P.P.P"});
  SetResult({{1, 1}, 500, 300, 0, 0});
  TCollectableTableWindow* window = AddTable();
  EXPECT_FALSE(window->CountPowerUpBonus(500));
  Result().tower = nullptr;
  kit.reset();
  EXPECT_FALSE(window->CountPowerUpBonus(500)) << "a step still, no piece set off";
  EXPECT_EQ(Result().powerUpBonus, 100);
}

// The time bonus of 100 counts down from the clock rather than per call.
TEST_F(CollectableTableTest, TheTimeBonusCountsThirtyPerTenMilliseconds) {
  SetResult({{1, 1}, 500, 0, 100, 0});
  TCollectableTableWindow* window = AddTable();
  struct Step {
    uint32_t advance;
    bool done;
    int32_t left;
  };
  // The first call counts 30 and starts the count; then 30 per whole 10 ms.
  const Step steps[] = {{0, false, 70}, {25, false, 10}, {4, false, 10}, {1, true, 0}};
  for (const Step& step : steps) {
    clock.Advance(step.advance);
    EXPECT_EQ(window->CountTimeBonus(10), step.done);
    EXPECT_EQ(Result().timeBonus, step.left);
    EXPECT_EQ(Label("TimeBonus"), "+" + std::to_string(step.left));
  }
  EXPECT_TRUE(Shown("TimeBonusHL"));
  // 500 + 100: the total gains the whole time bonus.
  EXPECT_EQ(Label("TotalScore"), "600");
}

// With delay 0 the time bonus of 900 counts in one call, and the blocker bonus of 70 finishes in
// one call even with a 500 ms delay.
TEST_F(CollectableTableTest, WithoutDelayTheTimeAndBlockerBonusesCountAtOnce) {
  SetResult({{1, 1}, 500, 0, 900, 70});
  TCollectableTableWindow* window = AddTable();
  EXPECT_TRUE(window->CountTimeBonus(0));
  EXPECT_TRUE(window->CountBlockerBonus(500));
  EXPECT_EQ(Result().timeBonus, 0);
  EXPECT_EQ(Result().blockerBonus, 0);
  // 500 + 900 + 70 = 1470.
  EXPECT_EQ(Label("LevelScore"), "1470");
}

// At 600 ms the first rows show but the power-up row (1530 ms) does not yet.
TEST_F(CollectableTableTest, SpeedUpEventsHurriesTheRestAndAnswersTrueOnceFinished) {
  SetResult({{1, 1}, 600, 300, 3000, 200, 1000});
  AddTable();
  Update(60);
  EXPECT_TRUE(Shown("LevelScore"));
  EXPECT_FALSE(Shown("PowerUpBonus"));
  // The first call hurries the rest and returns false because rows are still to come.
  EXPECT_EQ(Lua("gSped = SpeedUpEvents()", "gSped"), "false");
  // 150 ms are enough for the hurried reveal to show every row.
  Update(15);
  for (const char* row : kRowNames) EXPECT_TRUE(Shown(row)) << row;
  EXPECT_EQ(Lua("gSped = SpeedUpEvents()", "gSped"), "true");
  // 1000 earlier + 600 + 300 + 3000 + 200 = 5100, and the level score is 4100 without the earlier
  // 1000.
  EXPECT_EQ(Label("TotalScore"), "5100");
  EXPECT_EQ(Label("LevelScore"), "4100");
  EXPECT_EQ(Result().powerUpBonus + Result().timeBonus + Result().blockerBonus, 0);
}

// The rules hold each bonus and the total at 2^31 - 1 at most; the table
// counts past that range and shows the scores held there as well.
TEST_F(CollectableTableTest, BonusesPastTheThirtyTwoBitRangeCountToTheHeldScores) {
  // Starting the level score 100 below the limit makes every bonus overflow it.
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  SetResult({{1, 1}, 0, 0, 0, 0});
  Result().levelScore = kMost - 100;
  Result().powerUpBonus = kMost;
  Result().timeBonus = kMost;
  Result().blockerBonus = kMost;
  Result().totalScore = kMost;
  TCollectableTableWindow* window = AddTable();
  // The level score then shows the limit, not a wrapped value.
  EXPECT_TRUE(window->CountPowerUpBonus(0));
  EXPECT_EQ(Label("LevelScore"), std::to_string(kMost));
  EXPECT_TRUE(window->CountTimeBonus(0));
  EXPECT_TRUE(window->CountBlockerBonus(500));
  EXPECT_EQ(Label("LevelScore"), std::to_string(kMost));
  EXPECT_EQ(Label("TotalScore"), std::to_string(kMost));
  // Once the whole time bonus is counted in, its label reads +0.
  EXPECT_EQ(Label("TimeBonus"), "+0");
}

// ---- Texts.

TEST_F(CollectableTableTest, TheElapsedTimeLeavesOutPartsOfZero) {
  // Each nonzero part is followed by a blank, so even the last part ends in one. For example, 3725
  // s is 1 hr, 2 m and 5 s, and 0 s gives an empty text.
  const std::pair<uint32_t, const char*> cases[] = {
      {3725, "1 hr 2 m 5 s "}, {120, "2 m "}, {0, ""}, {3600, "1 hr "}, {59, "59 s "}, {7201, "2 hr 1 s "}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_STREQ(TCollectableTableWindow::FormatElapsedTime(seconds).CStr(), text) << seconds;
  }
  SetResult({{1, 1}, 600, 0, 0, 0});
  // 3725999 ms shows as 3725 s, so the part below a second is dropped.
  Result().elapsedMs = 3725999;
  AddTable();
  EXPECT_EQ(Label("ElapsedTime"), "1 hr 2 m 5 s ");
  EXPECT_EQ(Label("DestroyedPieces"), "42");
  EXPECT_EQ(Label("MatchCombos"), "7");
  // 1000 is the target of level 1-1 as the ExpertScore row shows it.
  EXPECT_EQ(Label("ExpertScore"), "1000");
  // Creation fills the labels, but every row stays hidden until the reveal.
  for (const char* row : kRowNames) EXPECT_FALSE(Shown(row)) << row << " waits for the reveal";
}

// ---- The commit.

TEST_F(CollectableTableTest, CreationCommitsThePendingResultOnce) {
  // A pending result is recorded first, and only the table's creation writes it into prefs, level
  // status and the local hiscores. The default -7 tells a missing pref apart.
  TGameApp& app = TGameApp::Instance();
  TPrefs& prefs = *app.GetPrefs();
  const int32_t player = app.GetCurrentUser();
  TLevelStatusTable& status = *app.GetLevelStatusTable();
  // Level hiscore 1200 and running total 1500 for level 1-2 are the values the commit must store.
  status.RecordLevelResult(1200, 1500, {1, 2});
  SetResult({{1, 2}, 1000, 200, 0, 0, 300});
  AddTable();
  EXPECT_EQ(status.GetPendingResult(), nullptr);
  EXPECT_EQ(prefs.GetInt("AdvTotalScore", -7, player), 1500);
  EXPECT_EQ(app.GetLevelHiscore({1, 2}), 1200);
  EXPECT_EQ(status.GetLevelStatus({1, 2}), 2) << "no target to miss";
  // The latest level is stored for user -1, not for the current player.
  EXPECT_EQ(prefs.GetInt("LatestJourneyWorldId", -7, -1), 1);
  EXPECT_EQ(prefs.GetInt("LatestJourneyLevelId", -7, -1), 2);
  std::vector<uint8_t> digits(TLevelStatusTable::kDigitCount);
  ASSERT_EQ(prefs.GetData("AdvGameData", nullptr, 0, player), static_cast<int>(digits.size()));
  prefs.GetData("AdvGameData", digits.data(), static_cast<int>(digits.size()), player);
  EXPECT_EQ(digits[1], '3');
  TVqHiscores& hiscores = *app.GetHiscores();
  ASSERT_EQ(hiscores.GetScoreCount(true), 1);
  int32_t score = 0;
  hiscores.GetScore(true, 0, nullptr, nullptr, 0, nullptr, &score, nullptr, 0);
  // The local hiscore table gets the running total, not the level score.
  EXPECT_EQ(score, 1500) << "the local hiscore table";

  // The total is overwritten so that any second commit would show.
  prefs.SetInt("AdvTotalScore", 77, player, false);
  AddTable();
  // With the pending result gone, a second table writes nothing.
  EXPECT_EQ(prefs.GetInt("AdvTotalScore", -7, player), 77) << "a second table commits nothing";
  EXPECT_EQ(hiscores.GetScoreCount(true), 1);
}

// ---- The quote.

TEST_F(CollectableTableTest, TheQuoteCountsAsShownForZenAndBelowTheTarget) {
  // "Counts as shown" is true where no quote waits, on Zen or below the target. The target is
  // compared with the total that includes earlier levels: 2000 + 10 reaches it.
  struct Case {
    const char* what;
    TableLevel level;
    const char* showed;
  };
  const Case cases[] = {
      {"Zen, target reached", {{0, 1}, 900, 0, 0, 0}, "true"},
      {"Journey, total below the target", {{1, 1}, 600, 300, 0, 0}, "true"},
      {"Journey, total at the target", {{1, 1}, 1000, 0, 0, 0}, "false"},
      {"Journey, earlier levels' total above the target", {{1, 1}, 10, 0, 0, 0, 2000}, "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetResult(c.level);
    TCollectableTableWindow* window = AddTable();
    EXPECT_EQ(Lua("gShowed = IsShowedEndLevelQuote()", "gShowed"), c.showed);
    std::unique_ptr<TWindow> gone = area->RemoveChild(window);
  }
}

// The total 500 + 800 + 300 + 100 = 1700 reaches the target, so a quote waits.
TEST_F(CollectableTableTest, ShowEndLevelQuoteHurriesTheRevealAndQueuesTheQuoteOnce) {
  SetResult({{1, 1}, 800, 300, 0, 100, 500});
  TCollectableTableWindow* window = AddTable();
  window->Draw();
  // The call itself shows quit and backtomain at once and marks the quote shown.
  EXPECT_EQ(Lua("ShowEndLevelQuote() gShowed = IsShowedEndLevelQuote()", "gShowed"), "true");
  EXPECT_TRUE(Shown("quit"));
  EXPECT_TRUE(Shown("backtomain"));
  Update(150);
  EXPECT_TRUE(window->IsCounted()) << "hurried";
  // After 1500 ms the counting is done, but continue waits for the quote's pause.
  EXPECT_FALSE(Shown("continueButton")) << "the quote's pause";
  Update(50);
  EXPECT_TRUE(Shown("continueButton"));
  for (const char* row : kRowNames) EXPECT_TRUE(Shown(row)) << row;

  // With continue hidden, a second ShowEndLevelQuote must not queue the quote again.
  area->FindChild("continueButton")->ClearFlags(kWindowVisible);
  Lua("ShowEndLevelQuote()", "gShowed");
  Update(200);
  EXPECT_FALSE(Shown("continueButton")) << "queued once only";
}

// The end-level animation registered in the level result, as far as the
// table drives it: its quote is done after the steps given, and its sheet
// notes where it was drawn and over which part of the screen.
class RecordingEndLevelAnimation final : public GamePlay::IEndLevelAnimationView, public IEndLevelAnimation {
 public:
  // With stepsToDone 0, the first Advance already reports done.
  explicit RecordingEndLevelAnimation(const FakePlatform& platform, int stepsToDone = 0)
      : platform(platform), stepsToDone(stepsToDone) {}

  void Start(const TString& title, const TString& quote) override {
    started.push_back(std::string(title.CStr()) + " / " + quote.CStr());
  }
  bool Advance() override {
    ++steps;
    // Done stays set once reached, so further steps keep returning true.
    done = done || steps >= stepsToDone;
    return done;
  }
  bool IsDone() override { return done; }
  void SkipToEnd() override { done = true; }

  void StartFlash(std::function<void()>) override {}
  void ShowBanner(bool) override {}
  void DrawFlash(const TVec2&) override {}
  void DrawPanel(const TVec2&) override {}
  // Records the sheet's position next to the viewport it was drawn over, as "x,y over
  // left,top,right,bottom".
  void DrawQuoteSheet(const TVec2& position) override {
    const TRect& area = platform.viewport;
    sheets.push_back(std::to_string(static_cast<int>(position.x)) + "," + std::to_string(static_cast<int>(position.y)) +
                     " over " + std::to_string(area.left) + "," + std::to_string(area.top) + "," +
                     std::to_string(area.right) + "," + std::to_string(area.bottom));
  }

  const FakePlatform& platform;
  int stepsToDone;
  std::vector<std::string> started;
  std::vector<std::string> sheets;
  int steps = 0;
  bool done = false;
};

// Zen level 7 starts the animation once, with the quote of Journey level 2-2.
TEST_F(CollectableTableTest, TheEndLevelAnimationShowsTheLevelsQuoteAndAnswersForIt) {
  RecordingEndLevelAnimation animation(platform);
  SetResult({{0, 7}, 100, 0, 0, 0});
  Result().endLevelAnimation = &animation;
  AddTable();
  EXPECT_EQ(animation.started, std::vector<std::string>{"title 2-2 / quote 2-2"});
  EXPECT_EQ(Lua("gFinished = IsFinishedEndLevelQuote()", "gFinished"), "false");
  // FinishEndLevelQuote skips the animation to its end.
  EXPECT_EQ(Lua("FinishEndLevelQuote() gFinished = IsFinishedEndLevelQuote()", "gFinished"), "true");
  EXPECT_TRUE(animation.done);
  // The animation lives on this test's stack, so the shared result must not keep pointing at it.
  Result().endLevelAnimation = nullptr;
}

// With no animation registered, the quote reports finished.
TEST_F(CollectableTableTest, WithoutAnEndLevelAnimationTheQuoteIsFinished) {
  SetResult({{1, 1}, 800, 0, 0, 0});
  AddTable();
  EXPECT_EQ(Lua("FinishEndLevelQuote() gFinished = IsFinishedEndLevelQuote()", "gFinished"), "true");
}

// The quote's sheet lies over the table from the click that shows the quote
// until a click once the quote has faded in (the table underneath shows
// whole meanwhile); every update steps the fade-in until it is done. Below
// the target, and on a Zen level, there is no quote.
TEST_F(CollectableTableTest, AnAwardedQuoteShowsOnItsSheetOverTheTableUntilAClickAfterItsFadeIn) {
  struct Case {
    const char* what;
    TableLevel level;
    bool sheet;
  };
  const Case cases[] = {{"target reached", {{1, 1}, 800, 300, 0, 100, 500}, true},
                        {"below the target", {{1, 1}, 300, 0, 0, 0}, false},
                        {"Zen", {{0, 1}, 800, 0, 0, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fade-in needs four Advance calls to be done.
    RecordingEndLevelAnimation animation(platform, 4);
    SetResult(c.level);
    Result().endLevelAnimation = &animation;
    TCollectableTableWindow* window = AddTable();
    window->Draw();
    Update(20);
    EXPECT_EQ(animation.steps, 0) << "no fade-in before the quote shows";
    EXPECT_TRUE(animation.sheets.empty());
    Lua("ShowEndLevelQuote()", "gShowed");
    window->Draw();
    // Only a target-reached Journey level draws a sheet, and only after ShowEndLevelQuote.
    ASSERT_EQ(animation.sheets.size(), c.sheet ? 1u : 0u);
    if (c.sheet) {
      // The sheet is drawn at 400,250 over the whole 800 by 600 viewport.
      EXPECT_EQ(animation.sheets[0], "400,250 over 0,0,800,600") << "the whole dialog, above its buttons";
    }
    Update(2);
    // A click during the fade-in must not close the sheet.
    Lua("gSped = SpeedUpEvents()", "gSped");
    EXPECT_EQ(window->IsQuoteSheetShown(), c.sheet) << "a click during the fade-in leaves it";
    Update(200);
    // Four steps and no more, though 200 updates ran.
    EXPECT_EQ(animation.steps, c.sheet ? 4 : 0) << "stepped until done, then left alone";
    EXPECT_TRUE(Shown("continueButton")) << "the whole table shows underneath";
    EXPECT_EQ(window->IsQuoteSheetShown(), c.sheet) << "the quote stays until the player clicks";
    // A click after the fade-in closes the sheet, and the next Draw draws none.
    Lua("gSped = SpeedUpEvents()", "gSped");
    EXPECT_FALSE(window->IsQuoteSheetShown());
    animation.sheets.clear();
    window->Draw();
    EXPECT_TRUE(animation.sheets.empty());
    // Cleared before the stack animation goes at the end of the iteration.
    Result().endLevelAnimation = nullptr;
    std::unique_ptr<TWindow> gone = area->RemoveChild(window);
  }
}

TEST_F(CollectableTableTest, AZenLevelBorrowsTheQuoteOfItsPlaceInTheJourney) {
  // The cases fit five levels to a Journey world: 7 is 2-2 and 50 is 10-5, and 51 wraps to 1-1.
  // Levels of another world keep their own quote.
  const std::pair<TLevelKey, TLevelKey> cases[] = {
      {{0, 1}, {1, 1}}, {{0, 7}, {2, 2}}, {{0, 50}, {10, 5}}, {{0, 51}, {1, 1}}, {{3, 4}, {3, 4}}};
  for (const auto& [level, quoted] : cases) {
    EXPECT_EQ(TCollectableTableWindow::QuoteLevel(level), quoted) << level.world << "-" << level.level;
  }
  SetResult({{0, 7}, 100, 0, 0, 0});
  TCollectableTableWindow* window = AddTable();
  // The table's quote title and text come from the borrowed level 2-2.
  EXPECT_STREQ(window->GetQuoteTitle().CStr(), "title 2-2");
  EXPECT_STREQ(window->GetQuoteText().CStr(), "quote 2-2");
}

// ---- Lifetimes.

TEST_F(CollectableTableTest, TheWindowGoesBeforeItsStepsAndItsLuaFunctions) {
  SetResult({{1, 1}, 600, 300, 300, 200});
  TCollectableTableWindow* window = AddTable();
  // After 1000 ms of reveal the window is removed and destroyed, with bonuses still to count.
  Update(100);
  std::unique_ptr<TWindow> gone = area->RemoveChild(window);
  gone.reset();
  // Later updates must run no step of the destroyed window.
  Update(300);
  // The Lua functions stay callable but answer false once their window is gone.
  EXPECT_EQ(Lua("gSped = SpeedUpEvents()", "gSped"), "false");
  EXPECT_EQ(Lua("gShowed = IsShowedEndLevelQuote()", "gShowed"), "false");
  EXPECT_EQ(Lua("ShowEndLevelQuote() FinishEndLevelQuote() gFinished = IsFinishedEndLevelQuote()", "gFinished"),
            "false");
  // The total row never shows, so no queued step reached the removed window.
  EXPECT_FALSE(Shown("TotalScore")) << "no step ran on";
}

}  // namespace
}  // namespace GUI
