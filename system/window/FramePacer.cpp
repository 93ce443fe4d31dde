#include "system/window/FramePacer.h"

#include "system/os/TickCount.h"

namespace sys {
namespace {

constexpr uint32_t kMicrosPerMilli = 1000;
constexpr uint32_t kMicrosPerSecond = 1000000;

int32_t SignedSpan(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

}  // namespace

void FramePacer::SetRefreshRate(uint32_t hertz) {
  mRefreshRate = hertz == 0 ? kDefaultRefreshRate : hertz;
  mPeriodMicros = kMicrosPerSecond / mRefreshRate;
}

// A time part-way into a millisecond counts from the next whole one, so the
// frames never come faster than the rate.
uint32_t FramePacer::TimeUntilFrame() const {
  if (!mStarted) return 0;
  const uint32_t due = mDue + (mDueMicros > 0 ? 1 : 0);
  const int32_t span = SignedSpan(TickCount(), due);
  return span > 0 ? static_cast<uint32_t>(span) : 0;
}

void FramePacer::FrameShown() {
  const uint32_t now = TickCount();
  const int64_t lateMicros = int64_t{SignedSpan(mDue, now)} * kMicrosPerMilli - mDueMicros;
  // What shows before its time (the cursor, drawn by a thread of its own)
  // is no frame of the cadence.
  if (mStarted && lateMicros < 0) return;
  if (!mStarted || lateMicros >= mPeriodMicros) {
    mStarted = true;
    mDue = now;
    mDueMicros = 0;
  }
  const uint32_t micros = mDueMicros + mPeriodMicros;
  mDue += micros / kMicrosPerMilli;
  mDueMicros = micros % kMicrosPerMilli;
}

}  // namespace sys
