/*
 * Chooses and runs the Lua dialog that follows a lost or won level, picked by the level's world,
 * and records progress in the world data before starting it. Each flow hands one DoModal string to
 * RunPlayLuaString and then hides the pause button beside the play window; a won tutorial level
 * returns early and leaves that button alone.
 */
#include "game/gui/play/LevelEndFlows.h"

#include "game/gui/play/TArcadeWindow.h"
#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/TWorldData.h"
#include "game/rules/level/TLevelSettings.h"
#include "windows/core/TWindowManager.h"
#include "windows/script/TWindowScript.h"

namespace GUI {

namespace {

constexpr uint32_t kZenWorldOfFlows = 0;
constexpr uint32_t kGameEndWorldOfFlows = 99;
constexpr uint32_t kCompletedLevelState = 2;

// The player cannot pause over the next screen. A script that took the play
// window out of its dialog leaves no button to hide.
void HidePauseButton(TArcadeWindow* playWindow) {
  TWindow* parent = playWindow ? playWindow->GetParent() : nullptr;
  TWindow* button = parent ? parent->FindChild("pauseButton") : nullptr;
  // A lookup that yields the parent itself is never hidden.
  if (button && button != parent) button->ClearFlags(kWindowVisible);
}

}  // namespace

void RunPlayLuaString(const char* text) {
  TWindowManager* manager = PlatformWindowManager();
  // Without a window manager or a script the text is dropped and nothing runs.
  if (TWindowScript* script = manager ? manager->GetScript() : nullptr) script->DoLuaString(text, -1);
}

void RunLoseFlow(TArcadeWindow* playWindow, const GamePlay::TLevelKey& key) {
  if (key.world == kZenWorldOfFlows) {
    RunPlayLuaString("DoModal('scripts/losezen.lua')");
  } else {
    // Outside zen the lost level is stored as the last one played before lose.lua opens.
    GamePlay::TWorldData::Instance().SetLastPlayingLevel(key.world, key.level);
    RunPlayLuaString("DoModal('scripts/lose.lua')");
  }
  HidePauseButton(playWindow);
}

void RunWonFlow(TArcadeWindow* playWindow, IPlayModes& modes, const GamePlay::TLevelKey& key) {
  if (key.world == kZenWorldOfFlows) {
    RunPlayLuaString("DoModal('scripts/collectable_table_zen.lua')");
    HidePauseButton(playWindow);
    return;
  }
  // Tutorial levels skip CompleteLevel and the collectable table. The seen flag is set only when
  // the level was reached outside the tutorial mode.
  if (GamePlay::HasTutorialSettings(key, modes)) {
    if (!modes.IsTutorialMode()) modes.SetTutorialSeen(key);
    RunPlayLuaString(key.world == kGameEndWorldOfFlows ? "DoModal('scripts/backfromendgame.lua')"
                                                    : "DoModal('scripts/backtometamapfromtutorial.lua')");
    return;
  }
  // An ordinary won level is stored as completed with kCompletedLevelState before the collectable
  // table opens.
  GamePlay::TWorldData::Instance().CompleteLevel(key.world, key.level, kCompletedLevelState);
  RunPlayLuaString("DoModal('scripts/collectable_table.lua')");
  HidePauseButton(playWindow);
}

}  // namespace GUI
