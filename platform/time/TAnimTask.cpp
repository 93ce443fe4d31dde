/*
 * Keeps a task's due time on a wrapping millisecond clock and derives from it when the timed pass
 * may step the task, how long an idle loop may wait, and how Step advances the due time by the
 * period before each Animate.
 */
#include "platform/time/TAnimTask.h"

#include "platform/time/GameTime.h"
#include "platform/time/TClock.h"

namespace {

// Wrap-safe order: from 0xFFFFFFF0 to 0x10 gives +32, not a huge negative.
int32_t SignedSpan(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

}  // namespace

TAnimTask::TAnimTask(TClock* clock) : mClock(clock) { mDue = GetNow(); }

uint32_t TAnimTask::GetNow() const { return mClock ? mClock->GetTime() : GetGameTime(); }

bool TAnimTask::IsReady(TTaskPass pass) {
  if (pass == TTaskPass::Frame) return mReady;
  return !mStopped && SignedSpan(mDue, GetNow()) >= 0;
}

uint32_t TAnimTask::TimeUntilDue() {
  if (mStopped) return kNeverDue;
  const int32_t span = SignedSpan(GetNow(), mDue);
  return span > 0 ? static_cast<uint32_t>(span) : 0;
}

bool TAnimTask::IsBehind(uint32_t now) const { return !mStopped && SignedSpan(mDue, now) > 0; }

bool TAnimTask::Step() {
  uint32_t now = GetNow();
  // More than 1000 ms late: periods are not replayed, counting restarts from now.
  if (SignedSpan(mDue, now) > kResyncLateness) mDue = now;
  bool keep;
  do {
    // The due time advances before Animate, so Animate may call Start or Stop to override it.
    mDue = mRestartFromNow ? now + mPeriod : mDue + mPeriod;
    keep = Animate();
    // A one-shot task has no later due time to catch up with.
  } while (keep && mCatchUp && mPeriod > 0 && IsBehind(now));
  return keep;
}

void TAnimTask::Start(uint32_t delay, bool repeat, bool restartFromNow, bool catchUp) {
  mRestartFromNow = restartFromNow;
  mCatchUp = catchUp;
  mPeriod = repeat ? delay : 0;
  if (restartFromNow || mStopped) {
    mDue = GetNow() + delay;
  } else {
    mDue += delay;
  }
  mStopped = false;
}

void TAnimTask::Stop() {
  mStopped = true;
  mReady = false;
}

void TAnimTask::SetReady(bool ready) { mReady = ready; }

uint32_t TAnimTask::GetTimeSinceDue() const {
  return mStopped ? UINT32_MAX : GetNow() - mDue;
}
