/*
 * Passes the driven game, with a short pause between passes, while the submission dialog or the
 * hiscore screen still waits on the service, and returns the hiscore screen once the wait ends.
 * Each stage has its own clock, restarted whenever the awaited stage changes, so a wait fails only
 * when one request outlasts the HTTP time-outs plus the margin.
 */
#include "tests/support/game/HiscorePlay.h"

#include <chrono>
#include <thread>

#include "game/gui/screens/THiscore.h"
#include "system/net/HttpTransfer.h"
#include "tests/support/game/GameDriver.h"

namespace {

using GUI::THiscore;

constexpr auto kPause = std::chrono::milliseconds(20);
// Beyond the HTTP layer's time-outs, for a reply on its way to the screen.
constexpr auto kReplyHandling = std::chrono::seconds(30);

// What the screen waits for: each stage is a request of its own.
enum class Awaited { Nothing, Submission, Categories, Scores };

// The submission dialog is checked first: while it shows, its send is what is awaited, whatever
// the screen's state.
Awaited AwaitedBy(GameDriver& driver) {
  if (driver.FindWindow("submitconnect")) return Awaited::Submission;
  THiscore* screen = THiscore::Cast(driver.FindWindow("hiscoreScreen"));
  if (!screen) return Awaited::Nothing;
  if (screen->GetViewState() == THiscore::kWaitingForCategories) return Awaited::Categories;
  return screen->GetViewState() == THiscore::kWaitingForScores ? Awaited::Scores : Awaited::Nothing;
}

std::chrono::milliseconds LongestRequest() {
  const sys::HttpLimits limits = sys::GetHttpLimits();
  return std::chrono::milliseconds(limits.connectMs + limits.transferMs);
}

}  // namespace

GUI::THiscore* WaitForHiscoreAnswer(GameDriver& driver) {
  using Clock = std::chrono::steady_clock;
  const auto longest = LongestRequest() + kReplyHandling;
  driver.Pass();
  Awaited stage = AwaitedBy(driver);
  Clock::time_point stageStart = Clock::now();
  while (stage != Awaited::Nothing && !driver.HasEnded()) {
    if (Clock::now() - stageStart > longest) {
      driver.Fail("the hiscore screen waits for an answer past the HTTP layer's time-outs");
      break;
    }
    std::this_thread::sleep_for(kPause);
    driver.Pass();
    const Awaited now = AwaitedBy(driver);
    // A new stage is a new request, so its time counts from here.
    if (now != stage) stageStart = Clock::now();
    stage = now;
  }
  return THiscore::Cast(driver.FindWindow("hiscoreScreen"));
}
