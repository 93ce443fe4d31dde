/*
 * Runs a queue of tutorial events one at a time: Advance starts the front event and makes it
 * current, and Dispatch decides when that happens. "Next" ends the current event at once, or
 * starts a delay clock if the event has a delay; "Step" ends the event once the clock passes that
 * delay.
 */
#include "game/gui/scenes/TTutorial.h"

#include "game/rules/control/IScriptTutorialView.h"
#include "game/rules/control/TClockProxyRegistry.h"

namespace GUI::ScriptTutorial {

void TTutorialEvent::Start() {
  for (const std::shared_ptr<ITutorialAttribute>& attribute : mAttributes) attribute->Start();
  if (mName == "StartNow" && mOwner) mOwner->RequestNextStep();
}

void TTutorialEvent::End() {
  for (const std::shared_ptr<ITutorialAttribute>& attribute : mAttributes) attribute->End();
}

TTutorial::TTutorial(const TTutorialContext& context, std::deque<TTutorialEventPtr> events)
    : mContext(context), mQueue(std::move(events)) {}

TTutorial::~TTutorial() = default;

void TTutorial::Dispatch(const TString& name) {
  GamePlay::ITutorialMsgView* messageView = mContext.messageView;
  // Every name is dropped while a click is awaited or while nothing is left to start.
  if (!messageView || messageView->IsWaitingForClick() || mQueue.empty()) return;
  if (name == "Start") {
    Advance();
  } else if (name == "Next") {
    if (!mCurrent) return;
    if (mCurrent->GetDelay() == 0) {
      EndCurrent();
      Advance();
    } else if (!mDelayClock) {
      mDelayClock.reset(GamePlay::TClockProxyRegistry::Instance().CreateClockProxy());
      mDelayClock->Stop();
      mDelayClock->Start();
    }
  } else if (name == "Step") {
    // The clock must exceed the delay, not merely reach it.
    if (!mDelayClock || !mCurrent || mDelayClock->GetTime() <= mCurrent->GetDelay()) return;
    EndCurrent();
    mDelayClock.reset();
    Advance();
  }
}

void TTutorial::EndCurrent() { mCurrent->End(); }

void TTutorial::Advance() {
  TTutorialEventPtr next = mQueue.front();
  // The count goes up before Start, so a request made from within Start, as a "StartNow" event
  // makes, records a count that already includes this event.
  ++mStartedCount;
  next->Start();
  mCurrent = std::move(next);
  mQueue.pop_front();
}

}  // namespace GUI::ScriptTutorial
