#pragma once

#include <cstdint>

#include "game/rules/level/IPlayMode.h"
#include "game/rules/level/TLevelKey.h"

namespace GUI {

// How the game is being played: Journey or Zen, in the web or not, the Zen
// sub-mode and level, tutorials, the test unlocks and the portal it runs in.
class IPlayModes : public GamePlay::IPlayMode {
 public:
  // The key of the pair (zen, web) goes to the hiscore client.
  virtual void SetGameMode(bool zen, bool web) = 0;
  virtual bool IsZenMode() const = 0;
  virtual bool IsWebMode() const = 0;
  // The next Zen level open in the sub-mode played.
  virtual int32_t GetCurrentZenLevel() const = 0;
  // True when some player has Zen mode unlocked.
  virtual bool IsZenModeUnlocked() const = 0;
  virtual bool IsZenModeLocked() const = 0;
  virtual void SetTutorialSeen(const GamePlay::TLevelKey& level) = 0;
  // Whether the level takes its settings from its tutorial file.
  virtual bool IsTutorialLevel(int32_t world, int32_t level) = 0;
  virtual bool IsCheatMode() const = 0;
  // 0 none, 1 "-msn", 2 "-aol".
  virtual int32_t GetPortalMode() const = 0;
};

}  // namespace GUI
