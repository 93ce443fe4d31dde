#pragma once

#include <cstdint>
#include <string>

#include "tests/support/game/GameDriver.h"

// The whole game played headless as a player plays it, by clicks, drags and
// keys at the windows it shows: the first tutorial from the help screen,
// the first world of the Journey (its first level paused twice, each won by
// the bot), the Journey's first tutorial from the map, a Zen level chosen in
// the Zen menu (won by the bot), the options, the hiscores sent to our
// hiscore service, and a shut-down by a close request. The whole-game test
// plays it as a folder's first start; the benchmarks time and measure it.

// What the play leaves for a later start to compare with (-1 where it did
// not get that far).
struct WholeGameScores {
  int32_t freshMusicVolume = -1;
  int32_t firstLevelBest = -1;
  int32_t journeyScore = -1;
};

// A program folder for the game: the data folder "assets" of the program
// folder given linked in, beside it "hiscoreserver.txt" naming the service
// at that address.
void MakeProgramFolder(const std::string& folder, const std::string& dataFrom, const std::string& serverAddress);

// Plays it all, from the loading screen to the end of the game, over a
// program folder made by MakeProgramFolder with that address.
WholeGameScores PlayTheWholeGame(GameDriver& driver, const std::string& serverAddress);

// Steps of the play that a later start takes too.
// The loading screen leads to the menu, which greets the fresh player.
void GreetedByTheMenu(GameDriver& driver);
// The hiscores show empty local tables and the score sent before online.
void FindTheScoreOnline(GameDriver& driver, int32_t total);
// The log names no problem and no host but the loopback one.
void CheckTheLog(GameDriver& driver);
// A close request ends the game with everything saved.
void CloseAndCheckWhatIsSaved(GameDriver& driver);
