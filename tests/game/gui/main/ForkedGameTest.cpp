// A game played in a child process is taken to hang by its progress, not by
// the time it takes: one that stops drawing and logging is ended and
// reported, one that a busy machine slows down runs to its end.
#include "tests/support/game/ForkedGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/TAppPlatform.h"
#include "tests/game/gui/main/ScenarioChecks.h"
#include "tests/support/game/BuiltGameStart.h"
#include "tests/support/game/HangWatch.h"
#include "windows/core/TWindowManager.h"
#include "windows/core/TWindowTask.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(HangWatchTest, AGameHangsOnlyOnceNoSignOfProgressMovesForTheBound) {
  struct Sign {
    const char* name;
    void (*move)(ProgressMark& mark);
  };
  const Sign signs[] = {
      {"a turn", [](ProgressMark& mark) { ++mark.turns; }},
      {"a log line", [](ProgressMark& mark) { mark.logBytes += 40; }},
      {"a log line over the wrapped log", [](ProgressMark& mark) { mark.logChangedNs += 1'000'000; }},
  };
  for (const Sign& sign : signs) {
    const HangWatch::Clock::time_point start{};
    HangWatch watch(seconds(10), start);
    ProgressMark mark;
    // An hour of a game that moves on every 9 s.
    HangWatch::Clock::time_point now = start;
    for (int step = 0; step < 400; ++step) {
      now += seconds(9);
      sign.move(mark);
      EXPECT_FALSE(watch.StandsStill(mark, now)) << sign.name << " at " << step;
    }
    EXPECT_FALSE(watch.StandsStill(mark, now + milliseconds(9999))) << sign.name;
    EXPECT_TRUE(watch.StandsStill(mark, now + seconds(10))) << sign.name;
  }
}

// Far above what the game's start takes on a busy machine, and above the
// stretches of a game slowed down below, which last half as long. Both
// games do what they do in the opening, before the start's loading
// screen loads every picture in one long pass.
constexpr seconds kTestMostStill{8};
constexpr milliseconds kSlowStretch{2000};
constexpr int kSlowStretches = 6;
constexpr int kOpeningPasses = 20;

// Runs the game's loop into a wait that never ends, as a script of the data
// caught in an endless loop would.
class EndlessTask final : public TWindowTask {
 public:
  explicit EndlessTask(TWindow& window) : TWindowTask(window) { Start(10, true, true, false); }

 protected:
  bool Animate() override {
    static std::atomic<bool> never{false};
    while (!never.load()) std::this_thread::sleep_for(milliseconds(10));
    return true;
  }
};

TEST(ForkedGameTest, AGameThatStopsIsEndedAndReportedAsHung) {
  BuiltGameStart game;
  game.start.mostStill = kTestMostStill;
  game.start.opening = [](GameDriver& driver) {
    if (!driver.WaitForWindow("loadingScreen", kOpeningPasses)) return;
    TWindow& top = *driver.Platform()->GetWindowManager()->GetTopModal();
    top.AddModalTask(std::make_unique<EndlessTask>(top));
    driver.Pass();
  };
  GameRun run = PlayGame(game.start, [](GameDriver&) {});
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_NE(run.failures.find("taken to hang"), std::string::npos) << run.failures;
}

// The script takes its time between passes as a game on a busy machine does
// between frames: in all far longer than the bound.
TEST(ForkedGameTest, AGameThatGoesOnSlowlyIsNotTakenToHang) {
  BuiltGameStart game;
  game.start.mostStill = kTestMostStill;
  game.start.opening = [](GameDriver& driver) {
    driver.WaitForWindow("loadingScreen", kOpeningPasses);
    for (int stretch = 0; stretch < kSlowStretches; ++stretch) {
      std::this_thread::sleep_for(kSlowStretch);
      driver.Pass();
    }
    driver.RequestClose();
    driver.Check(driver.WaitForEnd(), "the game ends at the close request");
  };
  GameRun run = PlayGame(game.start, [](GameDriver&) {});
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
