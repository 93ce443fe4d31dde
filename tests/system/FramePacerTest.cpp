#include "system/window/FramePacer.h"

#include <gtest/gtest.h>

#include "tests/support/FakeClock.h"

namespace {

// Shows a frame whenever the pacer allows one, moving time on 1 ms at a
// time, and counts the frames shown over that many milliseconds.
int FramesShownOver(sys::FramePacer& pacer, FakeClock& clock, uint32_t milliseconds) {
  int frames = 0;
  for (uint32_t passed = 0; passed < milliseconds; ++passed) {
    if (pacer.TimeUntilFrame() == 0) {
      pacer.FrameShown();
      ++frames;
    }
    clock.Advance(1);
  }
  return frames;
}

TEST(FramePacer, FramesComeAtMostAtTheRefreshRateAndKeepItsCadence) {
  struct Case {
    uint32_t hertz;
    int framesASecond;
  };
  for (const Case& c : {Case{60, 60}, Case{0, 60}, Case{75, 75}, Case{144, 144}, Case{1000, 1000}}) {
    FakeClock clock;
    sys::FramePacer pacer;
    pacer.SetRefreshRate(c.hertz);
    EXPECT_EQ(FramesShownOver(pacer, clock, 10000), 10 * c.framesASecond) << c.hertz << " Hz";
  }
}

TEST(FramePacer, SaysHowLongTheNextFrameIsToWaitForAndNeverSpins) {
  FakeClock clock;
  sys::FramePacer pacer;
  EXPECT_EQ(pacer.TimeUntilFrame(), 0u) << "the first frame is shown at once";
  pacer.FrameShown();
  EXPECT_EQ(pacer.TimeUntilFrame(), 17u) << "16.7 ms, counted from the next whole millisecond";
  clock.Advance(10);
  EXPECT_EQ(pacer.TimeUntilFrame(), 7u);
  clock.Advance(7);
  EXPECT_EQ(pacer.TimeUntilFrame(), 0u);
}

TEST(FramePacer, AFrameAWholeRefreshLateStartsTheCadenceAfresh) {
  FakeClock clock;
  sys::FramePacer pacer;
  pacer.FrameShown();
  clock.Advance(100);  // a frame that took long to draw
  pacer.FrameShown();
  EXPECT_EQ(pacer.TimeUntilFrame(), 17u) << "no burst of frames to make up for the late one";
}

TEST(FramePacer, APictureShownBeforeItsTimeLeavesTheCadence) {
  FakeClock clock;
  sys::FramePacer pacer;
  pacer.FrameShown();
  clock.Advance(5);
  pacer.FrameShown();  // the cursor moved
  EXPECT_EQ(pacer.TimeUntilFrame(), 12u);
}

}  // namespace
