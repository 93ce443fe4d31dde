// The road into a level from the player's seat: the real game started over
// the built data folder in a child process of its own, played through the
// game driver from the title menu to a ring turned on level 1-1, back to
// the map through the pause dialog, to the menu and out through "Quit".
// Level 1-1 first shows its goal, in pictures and words, while the game
// stands still.
#include <gtest/gtest.h>

#include <string>

#include "app/TAppPlatform.h"
#include "game/gui/main/TGameApp.h"
#include "game/gui/play/TArcadeWindow.h"
#include "game/rules/control/ITowerControl.h"
#include "game/rules/control/TInputLocks.h"
#include "game/rules/scoring/IScoringModel.h"
#include "game/rules/tower/ITowerModel.h"
#include "tests/game/gui/main/RingDrag.h"
#include "tests/game/gui/main/ScenarioChecks.h"
#include "tests/support/game/BuiltGameStart.h"
#include "tests/support/game/StartScreenPlay.h"
#include "windows/core/TWindowManager.h"

namespace {

using GUI::TArcadeWindow;

constexpr uint32_t kVirtualKeyEscape = 0x1B;
// Game time for the start-up delivery of level 1-1 to end, and the most a
// player waits for the tower to settle before a grab is taken.
constexpr uint32_t kStartUpMilliseconds = 3000;
constexpr int kGrabAttempts = 10;
// The longest a player waits for the tower to take a grab: its pieces are
// dealt at random, so a match may have left columns that delivery refills
// first.
constexpr int kReadyChecks = 300;
constexpr uint32_t kReadyCheckMilliseconds = 100;

// Whether the tower takes a grab now: nothing moving, nothing to deliver.
bool TakesAGrab(TArcadeWindow& window) {
  GamePlay::ITowerModel& tower = *window.GetTowerModel();
  return !window.GetTowerControl()->GetInputLocks()->IsAnyLocked() && !tower.IsComboRunning() &&
         !tower.CanDeliver();
}

void WaitUntilTheTowerTakesAGrab(GameDriver& driver, TArcadeWindow& window) {
  for (int check = 0; check < kReadyChecks && !TakesAGrab(window); ++check) {
    driver.AdvanceTime(kReadyCheckMilliseconds);
  }
}

class PlayScenario : public testing::Test {
 protected:
  BuiltGameStart game;
};

TEST_F(PlayScenario, LevelOneShowsItsGoalBeforePlayAndPlayStartsWithItsButton) {
  GameRun run = PlayGame(game.start, [](GameDriver& driver) {
    WaitForLoadedMenu(driver);
    driver.Click("playButton");
    driver.Check(driver.WaitForWindow("worldName") != nullptr, "the map shows");
    driver.Click("level1");
    auto* window = TArcadeWindow::Cast(driver.WaitForWindow("playWindow"));
    if (!driver.Check(window != nullptr, "level 1-1 opens")) return;
    if (!driver.Check(driver.WaitForWindow("pregameContinueButton") != nullptr, "with its goal")) return;
    driver.Check(TextOf(driver.FindWindow("pregameHeading")) == "Fill every jug", "the goal's heading");
    const char* const words[] = {"Drag a ring", "pour into the jug", "gold ring is your time"};
    for (int row = 1; row <= 3; ++row) {
      const std::string n = std::to_string(row);
      driver.Check(driver.FindWindow("goalPicture" + n) != nullptr, "the goal's picture " + n);
      driver.Check(TextOf(driver.FindWindow("goalText" + n)).find(words[row - 1]) != std::string::npos,
                   "the goal's words " + n);
    }
    driver.AdvanceTime(kStartUpMilliseconds);
    driver.Check(!TArcadeWindow::AreGameClocksRunning(), "the game stands still under the goal");
    CaptureScenarioFrame(driver, "level-one-goal.png");
    driver.Click("pregameContinueButton");
    driver.Pass();
    driver.Check(driver.FindWindow("pregameContinueButton") == nullptr, "Play puts the goal away");
    driver.Check(TArcadeWindow::AreGameClocksRunning(), "and the game runs");
    CloseWithACleanLog(driver);
  });
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(PlayScenario, FromTheMenuToARingTurnedOnLevelOneAndBackToTheMenu) {
  GameRun run = PlayGame(game.start, [](GameDriver& driver) {
    WaitForLoadedMenu(driver);
    driver.Click("playButton");
    driver.Check(driver.WaitForWindow("worldName") != nullptr, "the map shows");
    TArcadeWindow* window = StartLevelFromTheMap(driver, 1, kStartScreenStepMs);
    if (!driver.Check(window && window->GetTowerControl(), "level 1-1 is played")) return;
    driver.Check(window->GetScoring()->GetLevelKey() == GamePlay::TLevelKey{1, 1}, "the level chosen");
    driver.Check(driver.Platform()->GetWindowManager()->GetFocus() == window, "the play window has the focus");
    driver.AdvanceTime(kStartUpMilliseconds);
    // Only the delivery's own lock: the deal is random, and a run it left may
    // still be being removed.
    driver.Check(!window->GetTowerControl()->GetInputLocks()->IsLocked(GamePlay::TInputLock::StartUpDelivery),
                 "the start-up delivery ended");

    const GamePlay::TMetrics& metrics = *TGameApp::Instance().GetMetrics();
    for (int attempt = 0; attempt < kGrabAttempts && metrics.GetRingTurns() == 0; ++attempt) {
      WaitUntilTheTowerTakesAGrab(driver, *window);
      DragRingOneSlot(driver, *window, 1);
    }
    driver.Check(metrics.GetRingTurns() == 1,
                 "the drag turned ring 1 (turns counted: " + std::to_string(metrics.GetRingTurns()) + ")");

    driver.PressKey(kVirtualKeyEscape);
    driver.Check(driver.WaitForWindow("mapButton") != nullptr, "Escape opens the pause dialog");
    driver.Check(!TArcadeWindow::AreGameClocksRunning(), "and pauses the game");
    driver.Click("mapButton");
    driver.Check(driver.WaitForWindow("worldName") != nullptr, "the pause dialog leads to the map");
    driver.Check(driver.FindWindow("playWindow") == nullptr, "in place of the play screen");
    driver.Check(TArcadeWindow::AreGameClocksRunning(), "with the game clocks running again");
    driver.Click("backButton");
    driver.Check(TextOf(driver.WaitForWindow("welcome")) == "Welcome, Web!", "the map leads back to the menu");
    QuitThroughTheMenu(driver);
  });
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
