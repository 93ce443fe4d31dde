/*
 * Checks the per-player level status table. RecordLevelResult keeps a single pending result and
 * sets that level's status from its medal target at once. CommitPendingResult then writes the
 * pending result into the preferences store (the "AdvGameData" digits, mode totals, furthest
 * levels and Zen next-level counters), into the level bests and into the local hiscores. Reads of
 * status and total follow the current player and game mode. The fixture writes its own target
 * table and builds a table whose service parameters are all the rig's application, unless a test
 * hands it other modes and bests.
 */
#include "game/gui/progress/TLevelStatusTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/rules/level/TMedalTargets.h"
#include "online/TVqHiscores.h"
#include "tests/game/gui/progress/ProgressRig.h"
#include "tests/support/StringTableFile.h"
#include "tests/support/game/FakeGameServices.h"

namespace {

using GamePlay::TLevelKey;
using Digits = std::array<char, TLevelStatusTable::kDigitCount>;

// A table of its own over targets of the test's choosing: 1000 for level
// 2-3, 500 for Zen level 4, none elsewhere.
class LevelStatusTableTest : public ProgressRig {
 protected:
  // The scores table has to be on disk before TMedalTargets is made, because it reads the table
  // when built. The status table shares the rig application's hiscores, so LocalScores sees
  // whatever a commit writes.
  LevelStatusTableTest() {
    WriteStringTable(files, "levels/scores.xml",
                     {{"L0101", "0"}, {"L0102", "0"}, {"L0103", "0"}, {"L0201", "0"}, {"L0202", "0"},
                      {"L0203", "1000"}, {"Zen01", "0"}, {"Zen02", "0"}, {"Zen03", "0"}, {"Zen04", "500"}});
    targets = std::make_unique<GamePlay::TMedalTargets>();
    table = std::make_unique<TLevelStatusTable>(targets.get(), app.GetHiscores(), app, app, app);
  }

  // The stored digits, with the level at the index set to the digit.
  static Digits DigitsWith(std::initializer_list<std::pair<size_t, char>> set) {
    Digits digits{};
    for (auto [index, digit] : set) digits[index] = digit;
    return digits;
  }
  // An entry of any size other than kDigitCount, including a missing or empty one, reads as all
  // zeros, so Digits{} covers both "nothing stored" and "stored at the wrong size".
  Digits StoredDigits() {
    std::vector<uint8_t> bytes = Entry("AdvGameData");
    Digits digits{};
    if (bytes.size() == digits.size()) std::copy(bytes.begin(), bytes.end(), digits.begin());
    return digits;
  }
  void StoreDigits(const Digits& digits) {
    SetEntry("AdvGameData", std::vector<uint8_t>(digits.begin(), digits.end()));
  }
  // The default of -7 lets a test tell a preference never written from one stored as 0. UserInt
  // reads the current player's section and GlobalInt reads section -1.
  int32_t UserInt(const char* name) { return Prefs().GetInt(name, -7, Player()); }
  int32_t GlobalInt(const char* name) { return Prefs().GetInt(name, -7, -1); }
  // The local hiscores of the current game mode as "score game data".
  std::vector<std::string> LocalScores() {
    std::vector<std::string> kept;
    TVqHiscores& hiscores = *app.GetHiscores();
    for (int32_t i = 0; i < hiscores.GetScoreCount(true); ++i) {
      int32_t score = 0;
      char data[64];
      hiscores.GetScore(true, i, nullptr, nullptr, 0, nullptr, &score, data, sizeof data);
      kept.push_back(std::to_string(score) + " " + data);
    }
    return kept;
  }

  std::unique_ptr<GamePlay::TMedalTargets> targets;
  std::unique_ptr<TLevelStatusTable> table;
};

// The status is set when the result is recorded, with no commit needed. A score at or above the
// target gives 2 and one below gives 0, so 999 against 1000 gives 0. The latest result decides,
// not the best: 10 after 5000 brings 2-3 back to 0. A level without a target gives 2 even for a
// score of 0, and an unplayed level reads -1.
TEST_F(LevelStatusTableTest, RecordingSetsTheStatusFromTheTarget) {
  struct Case {
    const char* what;
    TLevelKey key;
    int32_t score;
    int32_t status;
  };
  const Case cases[] = {
      {"below the target", {2, 3}, 999, 0},
      {"at the target", {2, 3}, 1000, 2},
      {"above the target", {2, 3}, 5000, 2},
      {"a weaker result later", {2, 3}, 10, 0},
      {"no target", {7, 5}, 0, 2},
  };
  for (const Case& c : cases) {
    table->RecordLevelResult(c.score, 1, c.key);
    EXPECT_EQ(table->GetLevelStatus(c.key), c.status) << c.what;
  }
  EXPECT_EQ(table->GetLevelStatus({1, 1}), -1) << "not played";
}

// Only the fifty Journey levels have a digit; other levels are still the
// pending result.
TEST_F(LevelStatusTableTest, LevelsWithoutADigitLeaveTheDigitsAlone) {
  // Each record replaces the pending (1, 1) result, so only (99, 1) is committed. It stores its
  // total of 300 but leaves the digits and the furthest Journey level unset.
  table->RecordLevelResult(100, 200, {1, 1});
  for (TLevelKey key : {TLevelKey{0, 3}, TLevelKey{1, 6}, TLevelKey{10, 9}, TLevelKey{99, 1}}) {
    table->RecordLevelResult(100, 300, key);
    ASSERT_NE(table->GetPendingResult(), nullptr);
    EXPECT_EQ(table->GetPendingResult()->key, key);
    EXPECT_EQ(table->GetLevelStatus(key), -1);
  }
  table->CommitPendingResult();
  EXPECT_EQ(StoredDigits(), Digits{}) << "the game end (99, 1) has no digit; (1, 1) was not committed";
  EXPECT_EQ(GlobalInt("LatestJourneyWorldId"), -7) << "the game end is no level of the Journey";
  EXPECT_EQ(UserInt("AdvTotalScore"), 300);
}

// (3, 2) lands at index 11 and, in the next tests, (2, 3) at index 7 and (1, 2) at index 1, which
// fits (world − 1) × 5 + (level − 1). A stored '3' reads back as status 2 and a '1' as status 0.
TEST_F(LevelStatusTableTest, ASecondResultReplacesTheFirst) {
  table->RecordLevelResult(700, 2200, {3, 1});
  table->RecordLevelResult(400, 900, {3, 2});
  ASSERT_NE(table->GetPendingResult(), nullptr);
  EXPECT_EQ(table->GetPendingResult()->levelScore, 400);
  EXPECT_EQ(table->GetPendingResult()->totalScore, 900);
  table->CommitPendingResult();
  EXPECT_EQ(table->GetPendingResult(), nullptr);
  EXPECT_EQ(table->GetTotalScore(), 900);
  EXPECT_EQ(StoredDigits(), DigitsWith({{11, '3'}})) << "the first never reaches the store";
}

// With nothing pending, the total keeps its -7 default and neither a digits entry nor a local
// hiscore is written.
TEST_F(LevelStatusTableTest, WithoutAPendingResultNothingIsCommitted) {
  table->CommitPendingResult();
  EXPECT_EQ(UserInt("AdvTotalScore"), -7);
  EXPECT_TRUE(Entry("AdvGameData").empty());
  EXPECT_TRUE(LocalScores().empty());
}

// What one commit stores, over Journey and Zen, count and time mode.
TEST_F(LevelStatusTableTest, CommitStoresTheResultOfTheMode) {
  // What the store holds after one case, in the order the case table lists it.
  struct Stored {
    int32_t levelBest;
    int32_t zenCount;
    int32_t zenTime;
    int32_t latestWorld;
    int32_t latestLevel;
    int32_t latestZen;
  };
  struct Case {
    const char* what;
    bool zen;
    bool countMode;
    TLevelKey key;
    int32_t levelScore;
    Stored stored;
  };
  // Before each case: best 800 for each level, next Zen levels 5 (count) and
  // 2 (time), furthest Journey level 4-2, furthest Zen level 4.
  const Case cases[] = {
      {"a better Journey level further on", false, true, {5, 1}, 900, {900, 5, 2, 5, 1, 4}},
      {"a weaker Journey level further on", false, true, {4, 3}, 700, {800, 5, 2, 4, 3, 4}},
      {"a Journey level before the furthest", false, true, {4, 1}, 900, {900, 5, 2, 4, 2, 4}},
      {"a Journey level in an earlier world", false, true, {3, 5}, 100, {800, 5, 2, 4, 2, 4}},
      {"a Zen level in count mode", true, true, {0, 7}, 900, {900, 8, 2, 4, 2, 7}},
      {"an earlier Zen level in count mode", true, true, {0, 3}, 900, {900, 5, 2, 4, 2, 4}},
      {"a Zen level in time mode", true, false, {0, 3}, 800, {800, 5, 4, 4, 2, 4}},
      {"the next Zen level again in time mode", true, false, {0, 1}, 800, {800, 5, 2, 4, 2, 4}},
  };
  // Each case starts from the same store, so the cases are independent. Best: max(800, score).
  // Furthest Journey moves only for a later level (4-3 or 5-1 beyond 4-2), even with a weaker
  // score. Zen count mode: winning level 7 beyond next level 5 makes the count 8 and the furthest
  // Zen 7, while level 3 changes nothing. Time mode: level 3 beyond 2 makes the time 4. The mode's
  // total becomes 5000 each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.SetGameMode(c.zen, true);
    app.SetCountMode(c.countMode);
    app.SetLevelHiscore(c.key, 800);
    Prefs().SetInt("ZenLevelCount", 5, Player(), false);
    Prefs().SetInt("ZenLevelTime", 2, Player(), false);
    Prefs().SetInt("LatestJourneyWorldId", 4, -1, false);
    Prefs().SetInt("LatestJourneyLevelId", 2, -1, false);
    Prefs().SetInt("LatestZenLevel", 4, -1, false);
    table->RecordLevelResult(c.levelScore, 5000, c.key);
    table->CommitPendingResult();
    EXPECT_EQ(app.GetLevelHiscore(c.key), c.stored.levelBest);
    EXPECT_EQ(UserInt("ZenLevelCount"), c.stored.zenCount);
    EXPECT_EQ(UserInt("ZenLevelTime"), c.stored.zenTime);
    EXPECT_EQ(GlobalInt("LatestJourneyWorldId"), c.stored.latestWorld);
    EXPECT_EQ(GlobalInt("LatestJourneyLevelId"), c.stored.latestLevel);
    EXPECT_EQ(GlobalInt("LatestZenLevel"), c.stored.latestZen);
    EXPECT_EQ(UserInt(c.zen ? "ZenTotalScore" : "AdvTotalScore"), 5000);
  }
}

// A stored furthest level out of the Journey reads as the first level, so
// that the next level won further on takes its place.
TEST_F(LevelStatusTableTest, AFurthestLevelStoredOutOfRangeReadsAsTheFirst) {
  struct Case {
    int32_t storedWorld;
    int32_t storedLevel;
    TLevelKey won;
  };
  // Worlds past 10 or below 1, and levels past 5 or below 1, read as 1-1, so a win at 1-2 or 2-1
  // replaces them. The int32 extremes make sure reading the stored value does not wrap.
  const Case cases[] = {
      {-1, 2, {2, 1}}, {-2147483647 - 1, 1, {1, 2}}, {11, 1, {2, 1}}, {2147483647, 5, {3, 1}},
      {1, 6, {1, 2}},  {1, -4, {1, 2}},              {0, 1, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storedWorld) + "-" + std::to_string(c.storedLevel));
    Prefs().SetInt("LatestJourneyWorldId", c.storedWorld, -1, false);
    Prefs().SetInt("LatestJourneyLevelId", c.storedLevel, -1, false);
    table->RecordLevelResult(100, 100, c.won);
    table->CommitPendingResult();
    EXPECT_EQ(GlobalInt("LatestJourneyWorldId"), static_cast<int32_t>(c.won.world));
    EXPECT_EQ(GlobalInt("LatestJourneyLevelId"), static_cast<int32_t>(c.won.level));
  }
}

// The commit sets index 7 to '3' (1500 reaches 2-3's target of 1000) and keeps the earlier digits.
// The hiscore's game data is "31" because the digits stop at index 2, the first zero byte.
TEST_F(LevelStatusTableTest, JourneyStoresTheDigitsAndZenStoresNone) {
  StoreDigits(DigitsWith({{0, '3'}, {1, '1'}}));
  Prefs().SetInt("AdvTotalScore", 1200, Player(), false);
  table->RecordLevelResult(1500, 2700, {2, 3});
  table->CommitPendingResult();
  EXPECT_EQ(StoredDigits(), DigitsWith({{0, '3'}, {1, '1'}, {7, '3'}}));
  EXPECT_EQ(UserInt("AdvTotalScore"), 2700);
  EXPECT_STREQ(app.GetHiscores()->GetParameter(TVqHiscores::kGameMode).CStr(), "quorvane_webjourney");
  EXPECT_EQ(LocalScores(), std::vector<std::string>{"2700 31"}) << "the digits up to the first unset one";

  // In Zen mode the total and status read Zen data: the total is 0 and every level is -1. A Zen
  // commit writes only ZenTotalScore and a hiscore with empty game data, so the line is "800 ".
  app.SetGameMode(true, true);
  EXPECT_EQ(table->GetTotalScore(), 0) << "the Zen total";
  EXPECT_EQ(table->GetLevelStatus({1, 1}), -1) << "Zen mode has no digits";
  table->RecordLevelResult(300, 800, {0, 4});
  table->CommitPendingResult();
  EXPECT_EQ(UserInt("ZenTotalScore"), 800);
  EXPECT_EQ(UserInt("AdvTotalScore"), 2700);
  EXPECT_EQ(StoredDigits(), DigitsWith({{0, '3'}, {1, '1'}, {7, '3'}})) << "left as Journey stored them";
  EXPECT_STREQ(app.GetHiscores()->GetParameter(TVqHiscores::kGameMode).CStr(), "quorvane_webzen");
  EXPECT_EQ(LocalScores(), std::vector<std::string>{"800 "});

  // Back in Journey the statuses come from the stored digits: '3' at index 7 reads 2 and '1' at
  // index 1 reads 0.
  app.SetGameMode(false, true);
  EXPECT_EQ(table->GetTotalScore(), 2700);
  EXPECT_EQ(table->GetLevelStatus({2, 3}), 2);
  EXPECT_EQ(table->GetLevelStatus({1, 2}), 0);
}

TEST_F(LevelStatusTableTest, AStoredStatusOfAnotherSizeIsIgnored) {
  // 63 bytes is not kDigitCount, so after Reload the entry counts as absent and one log line names
  // its size.
  SetEntry("AdvGameData", std::vector<uint8_t>(63, '3'));
  table->Reload();
  EXPECT_EQ(table->GetLevelStatus({1, 1}), -1);
  EXPECT_EQ(LogLinesWith("\"AdvGameData\" holds 63 bytes"), 1u);
}

TEST_F(LevelStatusTableTest, EachPlayerKeepsStatusAndTotalOfHisOwn) {
  table->RecordLevelResult(1500, 2700, {1, 1});
  table->CommitPendingResult();
  // A newly added user becomes current and reads an empty status and total. Switching back to user
  // 0 shows the committed ones again.
  app.AddUser("Second");
  EXPECT_EQ(table->GetTotalScore(), 0);
  EXPECT_EQ(table->GetLevelStatus({1, 1}), -1);
  app.SetCurrentUser(0);
  EXPECT_EQ(table->GetTotalScore(), 2700);
  EXPECT_EQ(table->GetLevelStatus({1, 1}), 2);
}

// The table asks the modes and the level bests it is handed, not the
// application object that owns the game's: here the game plays Journey while
// the modes handed say Zen in count mode with level 5 open next.
TEST_F(LevelStatusTableTest, TheModesAndLevelBestsAreThoseHandedDown) {
  FakePlayModes modes;
  modes.zen = true;
  modes.countMode = true;
  modes.zenLevel = 5;
  FakeLevelBests bests;
  bests.bests[{0, 7}] = 800;
  // Level 7 beats next level 5 in count mode, so the count becomes 8 as in the mode table. 900
  // beats the handed best of 800 and is written there, while the app's own 100 stays.
  TLevelStatusTable handed(targets.get(), app.GetHiscores(), app, modes, bests);
  app.SetLevelHiscore({0, 7}, 100);
  Prefs().SetInt("ZenLevelCount", 5, Player(), false);
  handed.RecordLevelResult(900, 5000, {0, 7});
  handed.CommitPendingResult();
  EXPECT_EQ(bests.bests[(TLevelKey{0, 7})], 900);
  EXPECT_EQ(app.GetLevelHiscore({0, 7}), 100) << "the game's own bests are not the table's";
  EXPECT_EQ(UserInt("ZenLevelCount"), 8);
  EXPECT_EQ(UserInt("ZenTotalScore"), 5000);
  EXPECT_FALSE(app.IsZenMode());
}

}  // namespace
