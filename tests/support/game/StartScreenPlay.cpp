/*
 * Starts a level from the map as a player does: the level's button, then the start screen's pages,
 * then the pre-game dialog, each followed by game time.
 */
#include "tests/support/game/StartScreenPlay.h"

#include <string>

#include "game/gui/play/TArcadeWindow.h"
#include "tests/support/game/GameDriver.h"

namespace {

// Far more pages than a start screen has.
constexpr int kMostStartScreenPages = 10;

}  // namespace

void ClickThroughStartScreen(GameDriver& driver, uint32_t settle) {
  // The page bound means a start screen that never goes costs ten clicks rather than an endless
  // loop.
  for (int page = 0; page < kMostStartScreenPages && driver.FindWindow("startScreen"); ++page) {
    driver.Click(driver.FindWindow("nextButton") ? "nextButton" : "startScreen");
    driver.AdvanceTime(settle);
  }
}

GUI::TArcadeWindow* StartLevelFromTheMap(GameDriver& driver, int32_t level, uint32_t settle) {
  driver.Click("level" + std::to_string(level));
  driver.AdvanceTime(settle);
  ClickThroughStartScreen(driver, settle);
  auto* window = GUI::TArcadeWindow::Cast(driver.WaitForWindow("playWindow"));
  if (window && driver.FindWindow("pregameContinueButton")) {
    driver.Click("pregameContinueButton");
    driver.AdvanceTime(settle);
  }
  return window;
}
