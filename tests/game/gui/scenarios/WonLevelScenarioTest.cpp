// A won level from the player's seat, over the built data folder, each game
// in a child process of its own. The game closed in the moments between the
// level's win and its score table (by the close box or by SIGTERM) still
// keeps the result: started again, the level's best and the furthest level
// are there. And the table's "Hiscores" after a Zen level shows the hiscore
// screen at the Zen table, holding the level's total.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "app/TAppPlatform.h"
#include "game/gui/main/TGameApp.h"
#include "game/gui/play/TArcadeWindow.h"
#include "game/gui/progress/TLevelStatusTable.h"
#include "platform/prefs/TPrefs.h"
#include "tests/game/gui/main/ScenarioChecks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/game/BuiltGameStart.h"
#include "tests/support/game/StartScreenPlay.h"
#include "windows/core/TWindowManager.h"
#include "windows/script/TWindowScript.h"

namespace {

using GUI::TArcadeWindow;

// Game time for a level's start-up delivery to end.
constexpr uint32_t kStartUpDelivery = 3000;
// The player waits this long after the win; the table shows two seconds
// after it, once the pause after the level and the closing flash are over.
constexpr uint32_t kBeforeTheTable = 1500;
// A Zen level's table shows a second after the win, without a flash.
constexpr uint32_t kZenTableShows = 1100;

// The map with level 1-3 open and the level played from it; its play
// window, or null.
TArcadeWindow* PlayLevelOneThree(GameDriver& driver) {
  driver.Platform()->GetWindowManager()->GetScript()->DoLuaString("gJourney.openLevel = 3", -1);
  driver.Click("playButton");
  if (!driver.Check(driver.WaitForWindow("level3") != nullptr, "the map shows level 1-3 open")) return nullptr;
  TArcadeWindow* window = StartLevelFromTheMap(driver, 3, kStartUpDelivery);
  return driver.Check(window && window->GetTowerControl(), "level 1-3 is played") ? window : nullptr;
}

struct Closing {
  const char* how;
  void (*close)(GameDriver& driver);
};

TEST(WonLevelScenario, AGameClosedBeforeTheWonLevelsTableKeepsTheResult) {
  const Closing closings[] = {
      {"the close box", [](GameDriver& driver) { driver.RequestClose(); }},
      {"SIGTERM", [](GameDriver&) { std::raise(SIGTERM); }},
  };
  for (const Closing& closing : closings) {
    SCOPED_TRACE(closing.how);
    BuiltGameStart game;
    const std::string scoreFile = game.home.Path() + "/level-score.txt";
    GameRun won = PlayGame(game.start, [&closing, &scoreFile](GameDriver& driver) {
      WaitForLoadedMenu(driver);
      TArcadeWindow* window = PlayLevelOneThree(driver);
      if (!window) return;
      window->GameFinish();
      const TLevelStatusTable::TPendingResult* result =
          TGameApp::Instance().GetLevelStatusTable()->GetPendingResult();
      if (!driver.Check(result && result->levelScore > 0, "the level is won with a score")) return;
      WriteWholeFile(scoreFile, std::to_string(result->levelScore));
      driver.AdvanceTime(kBeforeTheTable);
      driver.Check(driver.FindWindow("collectableTable") == nullptr, "its table is not there yet");
      closing.close(driver);
      driver.Check(driver.WaitForEnd(), "the game ends");
    });
    EXPECT_EQ(won.failures, "");
    EXPECT_EQ(won.exitCode, 0);
    const std::string score = ReadWholeFile(scoreFile);
    ASSERT_FALSE(score.empty());
    GameRun again = PlayGame(game.start, [&score](GameDriver& driver) {
      driver.Pass(3);
      TGameApp& app = TGameApp::Instance();
      driver.Check(std::to_string(app.GetLevelHiscore({1, 3})) == score,
                   "the level's best is there: " + std::to_string(app.GetLevelHiscore({1, 3})));
      TPrefs& prefs = *app.GetPrefs();
      driver.Check(prefs.GetInt("LatestJourneyWorldId", 0, TPrefs::kGlobalSection) == 1 &&
                       prefs.GetInt("LatestJourneyLevelId", 0, TPrefs::kGlobalSection) == 3,
                   "and so is the furthest level");
    });
    EXPECT_EQ(again.failures, "");
    EXPECT_EQ(again.exitCode, 0);
  }
}

// Zen from the title menu plays the first Zen level at once.
TEST(WonLevelScenario, HiscoresOnAZenLevelsTableShowsTheZenTable) {
  BuiltGameStart game;
  GameRun run = PlayGame(game.start, [](GameDriver& driver) {
    WaitForLoadedMenu(driver);
    driver.Click("zenButton");
    auto* window = TArcadeWindow::Cast(driver.WaitForWindow("playWindow"));
    if (!driver.Check(window && window->GetTowerControl(), "Zen plays its first level")) return;
    driver.AdvanceTime(kStartUpDelivery);
    window->GameFinish();
    const TLevelStatusTable::TPendingResult* result = TGameApp::Instance().GetLevelStatusTable()->GetPendingResult();
    if (!driver.Check(result != nullptr, "the level is won")) return;
    const std::string total = std::to_string(result->totalScore);
    driver.AdvanceTime(kZenTableShows);
    if (!driver.Check(driver.WaitForWindow("collectableTable") != nullptr, "its table shows")) return;
    driver.Check(driver.WaitForWindow("viewhighscores") != nullptr, "with Hiscores");
    driver.Click("viewhighscores");
    if (!driver.Check(driver.WaitForWindow("hiscoreScreen") != nullptr, "Hiscores leads to the hiscore screen")) return;
    driver.Check(TextOf(driver.FindWindow("gamemode")) == "Zen", "at the Zen table: " + TextOf(driver.FindWindow("gamemode")));
    driver.Check(TextOf(driver.FindWindow("name1")) == "Web" && TextOf(driver.FindWindow("score1")) == total + " ",
                 "holding the level's total " + total + ": " + TextOf(driver.FindWindow("score1")));
    driver.Click("backButton");
    driver.Check(driver.WaitForWindow("welcome") != nullptr, "Back leads to the title menu");
    CloseWithACleanLog(driver);
  });
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
