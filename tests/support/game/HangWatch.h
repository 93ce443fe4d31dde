#pragma once

#include <chrono>

#include "tests/support/game/GameProgress.h"

// Tells a game that hangs from one that is only slow: a game is taken to
// hang once its progress mark has stood still for the bound, however long
// it has run, since a busy machine stretches a whole game many times over
// but never keeps a game that works from drawing or logging for long.
class HangWatch {
 public:
  using Clock = std::chrono::steady_clock;

  HangWatch(std::chrono::milliseconds mostStill, Clock::time_point start)
      : mMostStill(mostStill), mChanged(start) {}

  // Takes in the mark read at `now`; true once it has not changed for the
  // bound.
  bool StandsStill(const ProgressMark& mark, Clock::time_point now);

 private:
  std::chrono::milliseconds mMostStill;
  ProgressMark mLast;
  Clock::time_point mChanged;
};
