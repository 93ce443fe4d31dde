#pragma once

#include <cstdint>

class TVqHiscores;

namespace GUI {

// The hiscore client and how the player's scores are kept.
class IHiscores {
 public:
  virtual ~IHiscores() = default;

  // Null while the game is not running.
  virtual TVqHiscores* GetHiscores() const = 0;
  // 0 online, 1 anonymous, 2 local.
  virtual int32_t GetHiscoreMode() const = 0;
};

}  // namespace GUI
