#pragma once

#include <cstdint>

namespace sys {

// Spaces the frames a window shows at the display's refresh rate: a frame
// shown more often than the display shows them costs drawing and is never
// seen. The cadence is kept in microseconds, so a rate that is no whole
// number of milliseconds is met on average without being exceeded. Time is
// the system tick (TickCount), which tests replace.
class FramePacer {
 public:
  static constexpr uint32_t kDefaultRefreshRate = 60;

  // Frames a second; 0 (the display does not say) means kDefaultRefreshRate.
  void SetRefreshRate(uint32_t hertz);
  uint32_t GetRefreshRate() const { return mRefreshRate; }
  // Milliseconds until the next frame may be shown; 0 when it may be now.
  uint32_t TimeUntilFrame() const;
  // A frame was shown now: the next is due a refresh after this one was
  // due, or a refresh from now when this one came a whole refresh late.
  // A picture shown before its time leaves the cadence as it was.
  void FrameShown();

 private:
  uint32_t mRefreshRate = kDefaultRefreshRate;
  uint32_t mPeriodMicros = 1000000 / kDefaultRefreshRate;
  bool mStarted = false;
  // The next frame's time: whole milliseconds and the microseconds beyond.
  uint32_t mDue = 0;
  uint32_t mDueMicros = 0;
};

}  // namespace sys
