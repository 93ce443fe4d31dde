#pragma once

#include <cstdint>

#include "game/rules/level/TLevelKey.h"

namespace GUI {

// The best score of each level, kept for every player together.
class ILevelBests {
 public:
  virtual ~ILevelBests() = default;

  virtual int32_t GetLevelHiscore(const GamePlay::TLevelKey& level) = 0;
  virtual void SetLevelHiscore(const GamePlay::TLevelKey& level, int32_t score) = 0;
};

}  // namespace GUI
