#pragma once

#include <cstdint>

#include "platform/text/TString.h"

class TPrefs;

namespace GUI {

// The preference store and the players kept in it, for what reads and
// writes the current player's entries.
class IPlayerPrefs {
 public:
  virtual ~IPlayerPrefs() = default;

  // Null while the game is not running.
  virtual TPrefs* GetPrefs() const = 0;
  // The index of the current player's section; -1 when there is none.
  virtual int32_t GetCurrentUser() const = 0;
  virtual int32_t GetNumUsers() const = 0;
  virtual TString GetCurrentUserName() const = 0;
};

}  // namespace GUI
