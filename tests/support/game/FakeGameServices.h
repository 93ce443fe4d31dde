#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "game/gui/progress/ILevelBests.h"
#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayRecords.h"
#include "game/gui/sound/ISoundOptions.h"
#include "game/rules/level/TGameRecords.h"
#include "game/rules/level/TLevelKey.h"

// Stand-ins for the parts of the application object that the game's windows,
// views and records are built with, for tests that need a window or a view
// without a whole game. Each answers what the test sets; the defaults are
// those of an application object before its first start: Journey, no
// tutorials seen, no portal, no records.

class FakePlayModes final : public GUI::IPlayModes {
 public:
  bool IsCountMode() const override { return countMode; }
  bool IsTutorialMode() const override { return tutorialMode; }
  bool IsTutorialSeen(const GamePlay::TLevelKey& level) const override { return seen.count(level) != 0; }
  void SetGameMode(bool zenMode, bool webMode) override {
    zen = zenMode;
    web = webMode;
  }
  bool IsZenMode() const override { return zen; }
  bool IsWebMode() const override { return web; }
  int32_t GetCurrentZenLevel() const override { return zenLevel; }
  bool IsZenModeUnlocked() const override { return zenUnlocked; }
  bool IsZenModeLocked() const override { return false; }
  void SetTutorialSeen(const GamePlay::TLevelKey& level) override { seen.insert(level); }
  bool IsTutorialLevel(int32_t, int32_t) override { return false; }
  bool IsCheatMode() const override { return cheatMode; }
  int32_t GetPortalMode() const override { return portalMode; }

  bool countMode = false;
  bool tutorialMode = false;
  bool zen = false;
  bool web = false;
  bool zenUnlocked = false;
  bool cheatMode = false;
  int32_t zenLevel = 0;
  int32_t portalMode = 0;
  std::set<GamePlay::TLevelKey> seen;
};

class FakePlayRecords final : public GUI::IPlayRecords {
 public:
  GamePlay::TMetrics* GetMetrics() const override { return metrics; }
  TLevelStatusTable* GetLevelStatusTable() const override { return levelStatus; }
  GamePlay::TGameRecords GetGameRecords() override { return records; }

  GamePlay::TMetrics* metrics = nullptr;
  TLevelStatusTable* levelStatus = nullptr;
  GamePlay::TGameRecords records;
};

class FakeSoundOptions final : public GUI::ISoundOptions {
 public:
  GamePlay::ISoundFactoryView* GetSoundFactory() const override { return factory; }

  GamePlay::ISoundFactoryView* factory = nullptr;
};

class FakeLevelBests final : public GUI::ILevelBests {
 public:
  int32_t GetLevelHiscore(const GamePlay::TLevelKey& level) override {
    auto found = bests.find(level);
    return found == bests.end() ? 0 : found->second;
  }
  void SetLevelHiscore(const GamePlay::TLevelKey& level, int32_t score) override { bests[level] = score; }

  std::map<GamePlay::TLevelKey, int32_t> bests;
};
