// The metrics recorder over a started game's preferences, with game time
// and the local date fixed by the test.
#include "game/gui/progress/TMetrics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/control/TClockProxyRegistry.h"
#include "system/os/LocalTime.h"
#include "tests/game/gui/progress/ProgressRig.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FifoFile.h"

namespace GamePlay {
namespace {

// One minute of game time in milliseconds; the fake clock counts in milliseconds.
constexpr uint32_t kMetricsMinute = 60000;
// How MetricsChristmasEveMorning appears in every record line.
constexpr char kMetricsMoment[] = "24.12.2026, 09:05:03";

sys::LocalDateTime MetricsChristmasEveMorning() { return {2026, 12, 24, 9, 5, 3, 4}; }

class MetricsTest : public ProgressRig {
 protected:
  // The fixed local time stays in place for the whole test. The destructor restores the real
  // source by passing nullptr, so later tests are unaffected.
  MetricsTest() { sys::SetLocalTimeSource(MetricsChristmasEveMorning); }
  ~MetricsTest() override { sys::SetLocalTimeSource(nullptr); }

  // Collects each record's line text, in the order the records were made.
  std::vector<std::string> Lines(const TMetrics& metrics) const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < metrics.GetRecords().GetCount(); ++i) {
      lines.push_back(metrics.GetRecords().Get(i).GetLine().CStr());
    }
    return lines;
  }
  // Global preferences are read and written as text in the global section.
  std::string GlobalText(const char* name) { return Prefs().GetValue(name, "", TPrefs::kGlobalSection).CStr(); }
  void SetGlobal(const char* name, const char* value) { Prefs().SetValue(name, value, TPrefs::kGlobalSection, false); }
  // Reads the file the recorder writes when it shuts down.
  std::string MetricsFile() const { return ReadWholeFile(files.UserPath("metrics.txt")); }

  FakeClock clock;
};

// Marks of total play.

TEST_F(MetricsTest, ANewInstallationRecordsNothingUntilFifteenMinutesArePassed) {
  // A mark counts only once it is strictly passed. 15 × 60000 = 900000 ms is not past; 900001 is.
  // The second Tick adds nothing because the stored flag marks Progress-15 as done.
  TMetrics metrics(app, app);
  clock.Advance(15 * kMetricsMinute);
  metrics.Tick();
  EXPECT_EQ(metrics.GetRecords().GetCount(), 0u) << "exactly 15 minutes is not past the mark";
  EXPECT_EQ(GlobalText("Min15ProcessMetricAdded"), "");
  clock.Advance(1);
  metrics.Tick();
  metrics.Tick();
  ASSERT_EQ(metrics.GetRecords().GetCount(), 1u);
  EXPECT_EQ(metrics.GetRecords().Get(0).GetName(), "Progress-15");
  EXPECT_EQ(GlobalText("Min15ProcessMetricAdded"), "1");
  EXPECT_EQ(TPrefs(false).GetInt("Min15ProcessMetricAdded", 0, TPrefs::kGlobalSection), 1) << "saved at once";
}

TEST_F(MetricsTest, ThirtyMinutesAfterFifteenOfAnEarlierSessionRecordsOnlyTheThirty) {
  // 1,200,000 ms stored is 20 minutes. Adding 10 minutes and 1 ms gives 1,800,001 ms, just past 30
  // minutes, and the stored flag skips the 15-minute mark.
  SetGlobal("TotalGamePlayTime", "1200000");
  SetGlobal("Min15ProcessMetricAdded", "1");
  TMetrics metrics(app, app);
  clock.Advance(10 * kMetricsMinute + 1);
  metrics.Tick();
  ASSERT_EQ(metrics.GetRecords().GetCount(), 1u);
  EXPECT_EQ(metrics.GetRecords().Get(0).GetName(), "Progress-30");
}

TEST_F(MetricsTest, EachMarkIsRecordedOncePerInstallationAcrossRestarts) {
  SetGlobal("TotalGamePlayTime", "1860000");  // 31 minutes
  {
    // The block ends the first recorder, and its shut-down stores the 31-minute total the second
    // recorder starts from.
    TMetrics first(app, app);
    first.Tick();
    EXPECT_EQ(first.GetRecords().GetCount(), 2u) << "15 and 30 in one pass";
    EXPECT_EQ(first.GetRecords().Get(0).GetName(), "Progress-15");
    EXPECT_EQ(first.GetRecords().Get(1).GetName(), "Progress-30");
  }
  TMetrics second(app, app);
  // 31 + 15 = 46 minutes passes only the 45 mark. The later 60 minutes (106 in all) adds nothing.
  clock.Advance(15 * kMetricsMinute);
  second.Tick();
  ASSERT_EQ(second.GetRecords().GetCount(), 1u);
  EXPECT_EQ(second.GetRecords().Get(0).GetName(), "Progress-45");
  clock.Advance(60 * kMetricsMinute);
  second.Tick();
  EXPECT_EQ(second.GetRecords().GetCount(), 2u) << "59 is the last mark";
}

// Clocks.

TEST_F(MetricsTest, LevelsAndTheZenMenuAddToTheirModesSessionAndTotalClocks) {
  // The session counts every millisecond: 10000 + 500 + 20000 + 5000 + 700 = 36200. Journey gets
  // only level 2-3 (10000 + 1000 stored = 11000). World 0 is Zen, so Zen gets 20000 + 5000 =
  // 25000, plus 2000 stored = 27000.
  SetGlobal("TotalGamePlayTime", "100000");
  SetGlobal("TotalJourneyModeTime", "1000");
  SetGlobal("TotalZenModeTime", "2000");
  TMetrics metrics(app, app);
  metrics.StartLevel({2, 3}, false);
  clock.Advance(10000);
  metrics.EndLevel();
  clock.Advance(500);  // between screens: no mode
  metrics.StartLevel({0, 4}, false);
  clock.Advance(20000);
  metrics.EndLevel();
  metrics.EnterZenMenu();
  clock.Advance(5000);
  metrics.LeaveZenMenu();
  clock.Advance(700);
  EXPECT_EQ(metrics.GetSessionTime(), 36200u);
  EXPECT_EQ(metrics.GetTotalPlayTime(), 136200u);
  EXPECT_EQ(metrics.GetJourneySessionTime(), 10000u);
  EXPECT_EQ(metrics.GetTotalJourneyTime(), 11000u);
  EXPECT_EQ(metrics.GetZenSessionTime(), 25000u);
  EXPECT_EQ(metrics.GetTotalZenTime(), 27000u);
}

// Zen keeps counting across the hand-over, 1000 + 2000 = 3000, while the level's own time starts
// at the level: 2000.
TEST_F(MetricsTest, LeavingTheZenMenuIntoALevelKeepsTheZenClocksRunning) {
  TMetrics metrics(app, app);
  metrics.EnterZenMenu();
  clock.Advance(1000);
  metrics.StartLevel({0, 1}, false);
  metrics.LeaveZenMenu();
  clock.Advance(2000);
  EXPECT_EQ(metrics.GetZenSessionTime(), 3000u);
  EXPECT_EQ(metrics.GetLevelTime(), 2000u);
}

// While paused, the level time stops at 300 + 200 = 500. The mode, session and total clocks keep
// running through the 5000 ms pause.
TEST_F(MetricsTest, TheGlobalPauseOfTheGameClocksStopsOnlyTheLevelTime) {
  TMetrics metrics(app, app);
  TClockProxyRegistry& registry = TClockProxyRegistry::Instance();
  registry.AttachMetrics(&metrics);
  metrics.StartLevel({1, 1}, false);
  clock.Advance(300);
  registry.PauseAll();
  clock.Advance(5000);
  registry.ResumeAll();
  clock.Advance(200);
  EXPECT_EQ(metrics.GetLevelTime(), 500u);
  EXPECT_EQ(metrics.GetJourneySessionTime(), 5500u);
  EXPECT_EQ(metrics.GetSessionTime(), 5500u);
  EXPECT_EQ(metrics.GetTotalPlayTime(), 5500u);
  // The registry is a singleton and must not keep a pointer to a recorder that is destroyed when
  // the test ends.
  registry.DetachMetrics(&metrics);
}

// A keep-mode start (true) resets the level time and counters. The current level stays 1-2 and
// Journey keeps running, 1000 + 400 = 1400, even though the new key is a Zen one.
TEST_F(MetricsTest, KeepModeRestartsTheLevelButLeavesTheModeClocksAndLevel) {
  TMetrics metrics(app, app);
  metrics.StartLevel({1, 2}, false);
  metrics.CountPowerUpClicked();
  clock.Advance(1000);
  metrics.StartLevel({0, 9}, true);
  clock.Advance(400);
  EXPECT_EQ(metrics.GetLevelTime(), 400u);
  EXPECT_EQ(metrics.GetLevelCount(TMetrics::kPowerUpsClicked), 0u) << "counters start afresh";
  EXPECT_EQ(metrics.GetJourneySessionTime(), 1400u);
  EXPECT_EQ(metrics.GetZenSessionTime(), 0u);
  ASSERT_NE(metrics.GetCurrentLevel(), nullptr);
  EXPECT_EQ(*metrics.GetCurrentLevel(), (TLevelKey{1, 2}));
}

// Records and their lines.

struct LevelRecordCase {
  TLevelKey level;
  bool failed;
  std::string line;
};

// Only world 0 writes the Zen name and a bare level ("07"); every other world, 10 included, writes
// the Journey name and "WW-LL". The outcome field is 1 for a failed level. 2500 is the level time
// and 1234 the score. The 14 fields follow the name, date and time.
TEST_F(MetricsTest, LevelRecordsWriteTheLevelItsTimeOutcomeScoreAndCounters) {
  const std::vector<LevelRecordCase> cases = {
      {{3, 4}, false,
       "\"LevelCompleteJourney\", 24.12.2026, 09:05:03, \"03-04\", 2500, 0, 1234, 1, 2, 1, 1, 1, 1, 2, 1, 1, 0\n"},
      {{0, 7}, true, "\"LevelCompleteZen\", 24.12.2026, 09:05:03, \"07\", 2500, 1, 1234, 1, 2, 1, 1, 1, 1, 2, 1, 1, 0\n"},
      {{10, 5}, true,
       "\"LevelCompleteJourney\", 24.12.2026, 09:05:03, \"10-05\", 2500, 1, 1234, 1, 2, 1, 1, 1, 1, 2, 1, 1, 0\n"},
  };
  for (const LevelRecordCase& c : cases) {
    TMetrics metrics(app, app);
    metrics.StartLevel(c.level, false);
    metrics.OnScore(3, 0, 0, 0, 30, false);
    metrics.OnScore(2, 1, 0, 0, 20, false);
    metrics.OnScore(2, 2, 0, 0, 20, true);
    metrics.CountPowerUpTriggered();
    metrics.CountPowerUpClicked();
    metrics.CountLockShown();
    metrics.CountLockBroken();
    metrics.CountBlockerOrGearShown();
    metrics.CountBlockerOrGearShown();
    metrics.CountGearBroken();
    metrics.CountBlockerBroken();
    metrics.CountRingTurn();  // kept, but not written
    metrics.SetLevelScore(1234);
    clock.Advance(2500);
    if (c.failed) {
      metrics.AddLevelFailed();
    } else {
      metrics.AddLevelCompleted();
    }
    EXPECT_EQ(Lines(metrics), std::vector<std::string>{c.line});
    EXPECT_EQ(metrics.GetRecords().Get(0).GetFieldCount(), 14u);
    EXPECT_EQ(metrics.GetRingTurns(), 1u);
  }
}

// No record is made before any start, after a keep-mode start, or after EndLevel.
TEST_F(MetricsTest, NoLevelRecordIsMadeWhileNoLevelIsCurrent) {
  TMetrics metrics(app, app);
  metrics.AddLevelCompleted();
  metrics.StartLevel({0, 2}, true);  // keep-mode sets no level
  metrics.AddLevelFailed();
  metrics.StartLevel({1, 1}, false);
  metrics.EndLevel();
  metrics.AddLevelFailed();
  EXPECT_EQ(metrics.GetRecords().GetCount(), 0u);
}

// 899999 + 2 = 900001 ms passes the 15-minute mark. The record writes the furthest Journey level
// with a two-digit world and a bare level ("02-5"), the Journey total, the furthest Zen level as
// "04", and the Zen total.
TEST_F(MetricsTest, TheProgressRecordWritesTheFurthestLevelsAndModeTotals) {
  SetGlobal("LatestJourneyWorldId", "2");
  SetGlobal("LatestJourneyLevelId", "5");
  SetGlobal("LatestZenLevel", "4");
  SetGlobal("TotalGamePlayTime", "899999");
  SetGlobal("TotalJourneyModeTime", "600000");
  SetGlobal("TotalZenModeTime", "7");
  TMetrics metrics(app, app);
  clock.Advance(2);
  metrics.Tick();
  EXPECT_EQ(Lines(metrics), std::vector<std::string>{"\"Progress-15\", 24.12.2026, 09:05:03, \"02-5\", 600000, \"04\", 7\n"});
}

// With nothing stored, the furthest levels read as 01-1 and 01. GetFieldText past the last field
// returns empty text.
TEST_F(MetricsTest, TheProgressRecordOfANewInstallationStartsAtTheFirstLevels) {
  SetGlobal("TotalGamePlayTime", "900001");
  TMetrics metrics(app, app);
  metrics.Tick();
  ASSERT_EQ(metrics.GetRecords().GetCount(), 1u);
  EXPECT_EQ(metrics.GetRecords().Get(0).GetFieldText(0), "\"01-1\"");
  EXPECT_EQ(metrics.GetRecords().Get(0).GetFieldText(2), "\"01\"");
  EXPECT_EQ(metrics.GetRecords().Get(0).GetFieldText(4), "") << "past the last field";
}

sys::LocalDateTime MetricsEarlyJanuary() { return {2027, 1, 2, 3, 4, 5, 6}; }

// The local time is read when each record is made, so the record after the source changes carries
// the new moment. Forty-two characters cover the name, date, time and separators.
TEST_F(MetricsTest, TheLineCarriesTheLocalMomentTheRecordWasMade) {
  TMetrics metrics(app, app);
  metrics.StartLevel({0, 1}, false);
  metrics.AddLevelCompleted();
  sys::SetLocalTimeSource(MetricsEarlyJanuary);
  metrics.AddLevelCompleted();
  std::vector<std::string> lines = Lines(metrics);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 42), std::string("\"LevelCompleteZen\", ") + kMetricsMoment + ", ");
  EXPECT_EQ(lines[1].substr(0, 42), "\"LevelCompleteZen\", 02.01.2027, 03:04:05, ");
}

// Shut-down.

TEST_F(MetricsTest, ShutDownAppendsTheSessionAfterAnEarlierSessionsLines) {
  // At shut-down the recorder keeps the earlier content, then appends its records and a
  // SessionData line with the platform version, the 5000 ms session and 4000 ms Journey time.
  files.Write("user/metrics.txt", "\"SessionData\", 01.01.2026, 10:00:00, 0.9, 1, 0, 0, 0, 0\n");
  platform.versionString = "1.2.3.4";
  {
    TMetrics metrics(app, app);
    metrics.StartLevel({1, 3}, false);
    clock.Advance(4000);
    metrics.AddLevelCompleted();
    metrics.EndLevel();
    clock.Advance(1000);
  }
  EXPECT_EQ(MetricsFile(),
            "\"SessionData\", 01.01.2026, 10:00:00, 0.9, 1, 0, 0, 0, 0\n"
            "\"LevelCompleteJourney\", 24.12.2026, 09:05:03, \"01-03\", 4000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
            "\"SessionData\", 24.12.2026, 09:05:03, 1.2.3.4, 5000, 4000, 0, 0, 0\n");
}

// A last line cut short (a session ended while it wrote, or the file was
// edited) keeps its own line; the session's records start on lines of theirs.
TEST_F(MetricsTest, ShutDownStartsTheSessionOnALineOfItsOwn) {
  struct Case {
    const char* earlier;
    const char* before;  // what stands before the session's record
  };
  // An empty file gets no leading newline and a complete last line is kept as it is. A last line
  // without a newline gets one before the session's record.
  const Case cases[] = {
      {"", ""},
      {"\"SessionData\", 01.01.2026, 10:00:00, 0.9, 1, 0, 0, 0, 0\n",
       "\"SessionData\", 01.01.2026, 10:00:00, 0.9, 1, 0, 0, 0, 0\n"},
      {"\"SessionData\", 01.01.2026, 10:0", "\"SessionData\", 01.01.2026, 10:0\n"},
      {"x", "x\n"},
  };
  platform.versionString = "1.2.3.4";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earlier);
    files.Write("user/metrics.txt", c.earlier);
    { TMetrics metrics(app, app); }
    EXPECT_EQ(MetricsFile(), std::string(c.before) + "\"SessionData\", 24.12.2026, 09:05:03, 1.2.3.4, 0, 0, 0, 0, 0\n");
  }
}

TEST_F(MetricsTest, TheTotalsAreStoredUnsignedAndReadBackByTheNextRecorder) {
  // Both values are beyond what int32 can hold, or close to it. After 1000 ms of Journey play the
  // totals are written as unsigned decimals: Journey passes 2^31 (2147483648) and stays positive.
  // The next recorder reads the same values back.
  SetGlobal("TotalGamePlayTime", "4294000000");
  SetGlobal("TotalJourneyModeTime", "2147483000");
  {
    TMetrics metrics(app, app);
    metrics.StartLevel({1, 1}, false);
    clock.Advance(1000);
  }
  EXPECT_EQ(GlobalText("TotalGamePlayTime"), "4294001000");
  EXPECT_EQ(GlobalText("TotalJourneyModeTime"), "2147484000") << "past 2^31, still positive";
  EXPECT_EQ(GlobalText("TotalZenModeTime"), "0");
  EXPECT_EQ(TPrefs(false).GetValue("TotalJourneyModeTime", "", TPrefs::kGlobalSection), "2147484000")
      << "saved at once";
  TMetrics next(app, app);
  EXPECT_EQ(next.GetTotalJourneyTime(), 2147484000u);
  EXPECT_EQ(next.GetTotalPlayTime(), 4294001000u);
}

TEST_F(MetricsTest, AStoredTotalThatIsNoTimeCountsFromZero) {
  // A leading sign, trailing letters, a value beyond 32 bits and a leading space each read as 0
  // and log one line, four lines in all.
  for (const char* text : {"-5", "12ab", "99999999999", " 7"}) {
    SetGlobal("TotalZenModeTime", text);
    TMetrics metrics(app, app);
    EXPECT_EQ(metrics.GetTotalZenTime(), 0u) << text;
  }
  EXPECT_EQ(LogLinesWith("The preference TotalZenModeTime is not a time"), 4u);
}

// A FIFO would hold the shut-down until some program opened its other end.
TEST_F(MetricsTest, AMetricsFileThatCannotBeOpenedLosesTheLinesAndNothingElse) {
  const std::string path = files.UserPath("metrics.txt");
  struct Case {
    const char* obstacle;
    std::function<void()> make;
  };
  // A folder or a FIFO at the file's path stops the file from opening. Each shut-down must still
  // finish without blocking, save the 3000 ms total and log once.
  const Case cases[] = {
      {"a folder", [&] { files.Write("user/metrics.txt/blocker", "a folder where the file should be"); }},
      {"a FIFO", [&] { MakeFifo(path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obstacle);
    // Clears whatever the previous case left at the path.
    std::filesystem::remove_all(path);
    SetGlobal("TotalGamePlayTime", "0");
    c.make();
    EXPECT_TRUE(EndsWithoutWaitingOnFifos({path}, [&] {
      TMetrics metrics(app, app);
      clock.Advance(3000);
    }));
    EXPECT_EQ(TPrefs(false).GetValue("TotalGamePlayTime", "", TPrefs::kGlobalSection), "3000") << "saved";
  }
  EXPECT_EQ(LogLinesWith("Cannot open user:metrics.txt to add the records"), 2u);
  std::filesystem::remove_all(path);  // the game's own recorder ends with the test
}

// The recorder is told of scores as an observer.
TEST_F(MetricsTest, ScoreEventsCountLargeMatchesAndCombos) {
  TMetrics metrics(app, app);
  IScoringObserver& observer = metrics;
  // A match of four counts as a large score and a match of two does not. The last argument set to
  // true counts as a combo.
  observer.OnScore(2, 0, 1, 1, 10, false);
  observer.OnScore(4, 0, 1, 1, 10, false);
  observer.OnScore(2, 3, 1, 1, 10, true);
  EXPECT_EQ(metrics.GetLevelCount(TMetrics::kLargeScores), 1u);
  EXPECT_EQ(metrics.GetLevelCount(TMetrics::kCombos), 1u);
  EXPECT_FALSE(observer.IsBusy());
}

}  // namespace
}  // namespace GamePlay
