// The whole game played headless as a player plays it, start after start
// over one folder, with a fixed seed: the first start plays it all (see
// WholeGamePlay.h); the second start, over the same folder, finds what a
// start keeps and what it drops. Both send to and read from our hiscore
// service, which runs beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/gui/main/TGameApp.h"
#include "game/gui/progress/TLevelStatusTable.h"
#include "game/gui/sound/TSoundFactory.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/game/ForkedGame.h"
#include "tests/support/game/HiscoreServerProcess.h"
#include "tests/support/game/WholeGamePlay.h"
#include "windows/kinds/TButton.h"

namespace {

// What the first start leaves for the second to compare with.
const std::string kPlayedFolder = QUORVANE_PLAYED_FOLDER;
const std::string kJourneyScoreFile = kPlayedFolder + "/journey-score.txt";
const std::string kFirstLevelBestFile = kPlayedFolder + "/first-level-best.txt";
const std::string kFreshMusicVolumeFile = kPlayedFolder + "/fresh-music-volume.txt";
const std::string kServerFile = kPlayedFolder + "/hiscore-service.txt";
// The game's own folder, the current one at its start: the data folder
// linked in, beside it the file that names the hiscore server.
const std::string kProgramFolder = kPlayedFolder + "/program";

GameStart PlayedStart() {
  GameStart start;
  start.commandLine = "--multiple options=randomseed=93";
  start.programFolder = kProgramFolder;
  start.home = kPlayedFolder;
  return start;
}

int32_t NumberIn(const std::string& file) {
  const std::string text = ReadWholeFile(file);
  return text.empty() ? -1 : std::stoi(text);
}

int32_t JourneyScore() { return NumberIn(kJourneyScoreFile); }

// A fresh folder, the service of an earlier run stopped and a new one
// started for this start and the next.
std::string SetUpThePlayedFolder() {
  HiscoreServerProcess::Load(kServerFile).Stop();
  std::filesystem::remove_all(kPlayedFolder);
  std::filesystem::create_directories(kPlayedFolder);
  HiscoreServerProcess server = HiscoreServerProcess::Start();
  server.Save(kServerFile);
  MakeProgramFolder(kProgramFolder, BuiltDataFolder::ProgramFolder(), server.Address());
  return server.Address();
}

TEST(WholeGame, FirstStart) {
  const std::string address = SetUpThePlayedFolder();
  ASSERT_NE(address, "") << "the hiscore service starts";
  GameRun run = PlayGame(PlayedStart(), [&address](GameDriver& driver) {
    const WholeGameScores scores = PlayTheWholeGame(driver, address);
    WriteWholeFile(kFreshMusicVolumeFile, std::to_string(scores.freshMusicVolume));
    WriteWholeFile(kFirstLevelBestFile, std::to_string(scores.firstLevelBest));
    WriteWholeFile(kJourneyScoreFile, std::to_string(scores.journeyScore));
  });
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_GT(JourneyScore(), 0) << "the first start kept its score for the second";
}

// Every start plays as a fresh "Web": the last player's progress, options
// and tutorials seen are gone, what the game keeps for every player (level
// bests, play time) stays.
TEST(WholeGame, SecondStart) {
  const int32_t journeyScore = JourneyScore();
  const int32_t firstLevelBest = NumberIn(kFirstLevelBestFile);
  const int32_t freshMusicVolume = NumberIn(kFreshMusicVolumeFile);
  ASSERT_GT(journeyScore, 0) << "the first start ran before";
  GameRun run = PlayGame(PlayedStart(), [journeyScore, firstLevelBest, freshMusicVolume](GameDriver& driver) {
    GreetedByTheMenu(driver);
    TGameApp& app = TGameApp::Instance();
    driver.Check(app.GetNumUsers() == 1 && app.GetCurrentUser() == 0, "one player, the current one");
    driver.Check(app.GetLevelStatusTable()->GetLevelStatus({1, 1}) < 0, "the last player's progress is gone");
    GUI::TSoundFactory& sound = GUI::TSoundFactory::Instance();
    driver.Check(sound.GetMusicVolume() == freshMusicVolume && sound.IsSoundEnabled(),
                 "and so are its options: music at " + std::to_string(sound.GetMusicVolume()));
    driver.Check(!app.IsTutorialSeen({2, 1}), "so are the tutorials it saw");
    driver.Check(app.GetLevelHiscore({1, 1}) == firstLevelBest, "the level's best stays");
    driver.Click("playButton");
    driver.Check(driver.WaitForWindow("worldName") != nullptr, "Play opens the map");
    driver.Check(TButton::Cast(driver.FindWindow("level2")) == nullptr, "with 1-2 shut again");
    driver.Click("backButton");
    driver.WaitForWindow("welcome");
    FindTheScoreOnline(driver, journeyScore);
    CheckTheLog(driver);
    CloseAndCheckWhatIsSaved(driver);
  });
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(run.exitCode, 0);
  HiscoreServerProcess::Load(kServerFile).Stop();
}

}  // namespace
