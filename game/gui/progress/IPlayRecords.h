#pragma once

#include "game/rules/level/TGameRecords.h"

class TLevelStatusTable;
namespace GamePlay {
class TMetrics;
}  // namespace GamePlay

namespace GUI {

// The records the game keeps of play: the metrics recorder, the level status
// table, and what the rules of a level report to. Asked for at each report:
// the metrics recorder goes before the windows at shut-down.
class IPlayRecords {
 public:
  virtual ~IPlayRecords() = default;

  // Null while the game is not running.
  virtual GamePlay::TMetrics* GetMetrics() const = 0;
  virtual TLevelStatusTable* GetLevelStatusTable() const = 0;
  virtual GamePlay::TGameRecords GetGameRecords() = 0;
};

}  // namespace GUI
