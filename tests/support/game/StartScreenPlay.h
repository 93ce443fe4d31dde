#pragma once

#include <cstdint>

class GameDriver;
namespace GUI {
class TArcadeWindow;
}  // namespace GUI

// A step short enough that a level's start-up has barely begun after it.
constexpr uint32_t kStartScreenStepMs = 10;

// A level's start screen, when it shows one, clicked through page by page
// as a player does (its next button, else the screen itself), with
// `settle` of game time after each click, until it has gone.
void ClickThroughStartScreen(GameDriver& driver, uint32_t settle);

// A level chosen on the map shown by its button ("level" and the level's
// number), its start screen clicked through and its pre-game dialog
// closed, with `settle` of game time after each step: the play window,
// or null when none shows.
GUI::TArcadeWindow* StartLevelFromTheMap(GameDriver& driver, int32_t level, uint32_t settle);
