#pragma once

#include <cmath>

#include "platform/types/TVec2.h"

namespace GUI {

// How far from the screen's corner a place or length that the game's data
// gives may lie: more than ten screens away, so no sensible value is
// refused, yet near enough that pixel sums over it stay far inside 32 bits
// when they become whole pixels.
inline constexpr float kScreenReach = 10000.0f;

// False for a value beyond the reach, and for one that is no finite number.
inline bool IsWithinScreenReach(double value) { return std::fabs(value) <= kScreenReach; }

inline bool IsWithinScreenReach(const TVec2& point) {
  return IsWithinScreenReach(point.x) && IsWithinScreenReach(point.y);
}

}  // namespace GUI
