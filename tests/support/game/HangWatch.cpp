/*
 * Each changed mark restarts the still time; past mMostStill it is a hang.
 */
#include "tests/support/game/HangWatch.h"

bool HangWatch::StandsStill(const ProgressMark& mark, Clock::time_point now) {
  if (mark != mLast) {
    mLast = mark;
    mChanged = now;
  }
  return now - mChanged >= mMostStill;
}
