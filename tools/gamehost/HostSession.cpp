/*
 * Runs the host's loop: each pass returns the game's status once it has ended, kills it once the
 * end deadline has passed, waits up to 20 ms for the X connection, handles every waiting event and
 * then runs the steps that can finish. Texts are printed, shown and kept in order for the after
 * steps, and mGamePaused follows the texts and commands that hold or free the game.
 */
#include "tools/gamehost/HostSession.h"

#include <poll.h>

#include <cstdio>

namespace {

constexpr int kPollMilliseconds = 20;
constexpr uint32_t kPauseCommand = 4;
constexpr uint32_t kGoOnCommand = 5;

// The texts after which the game waits for the host.
bool HandsGameToHost(const std::string& text) {
  // A prefix test; the "(" keeps longer names that begin the same way from matching.
  for (const char* event : {"GameReady(", "SessionReady(", "GameBreak(", "GameEnd("}) {
    if (text.rfind(event, 0) == 0) return true;
  }
  return false;
}

bool LetsGameGoOn(uint32_t command) {
  return command == 5 || command == 6 || command == 7 || command == 9 || command == 10;
}

}  // namespace

int HostSession::Run() {
  for (;;) {
    if (const std::optional<int> status = mGame.Ended()) {
      std::fprintf(stderr, "gamehost: the game ended with status %d\n", *status);
      return *status;
    }
    if (mEndDeadline && Clock::now() > *mEndDeadline) {
      std::fprintf(stderr, "gamehost: the game did not end within %lld s: it is ended\n",
                   static_cast<long long>(kEndPatience.count()));
      mGame.Kill();
      // Kill records the status, so the next pass returns it.
      continue;
    }
    pollfd connection{mWindow.Connection(), POLLIN, 0};
    // Its result is ignored: the timeout alone lets wait steps and the deadline move on while no
    // event comes.
    poll(&connection, 1, kPollMilliseconds);
    GameHostWindow::Event event;
    while (mWindow.Next(event)) Handle(event);
    AdvanceSteps();
  }
}

void HostSession::Handle(const GameHostWindow::Event& event) {
  switch (event.kind) {
    case GameHostWindow::Event::Kind::Text: TakeText(event.text); break;
    case GameHostWindow::Event::Kind::Echo:
      // Only the token the sync step awaits counts; others are ignored.
      if (mAwaitedEcho && event.number == *mAwaitedEcho) mEchoBack = true;
      break;
    case GameHostWindow::Event::Kind::Close: Close(); break;
    case GameHostWindow::Event::Kind::Command: Send(event.number); break;
    case GameHostWindow::Event::Kind::Nothing: break;
  }
}

void HostSession::TakeText(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  mWindow.ShowLastText(text);
  mTexts.push_back(text);
  if (HandsGameToHost(text)) mGamePaused = true;
}

void HostSession::Send(uint32_t command) {
  if (!mWindow.SendCommand(command)) {
    std::fprintf(stderr, "gamehost: the game has no window to send command %u to\n", command);
    return;
  }
  std::fprintf(stderr, "gamehost: sent command %u\n", command);
  if (command == kPauseCommand) mGamePaused = true;
  if (LetsGameGoOn(command)) mGamePaused = false;
}

void HostSession::Close() {
  // A second close or destroy keeps the first deadline.
  if (mEndDeadline) return;
  if (mGamePaused) Send(kGoOnCommand);
  if (mWindow.AskGameToClose()) std::fprintf(stderr, "gamehost: asked the game to close\n");
  ExpectEnd();
}

void HostSession::DestroyGameArea() {
  if (mEndDeadline) return;
  mWindow.DestroyGameArea();
  std::fprintf(stderr, "gamehost: destroyed the window the game runs in\n");
  ExpectEnd();
}

void HostSession::ExpectEnd() { mEndDeadline = Clock::now() + kEndPatience; }

// Stops at the first step not done, which is tried again on the next pass; several steps can
// finish in one pass.
void HostSession::AdvanceSteps() {
  while (mNextStep < mSteps.size() && RunStep(mSteps[mNextStep])) ++mNextStep;
}

// True once the step is done.
bool HostSession::RunStep(const HostStep& step) {
  switch (step.kind) {
    case HostStep::Kind::After: return TakeTextHolding(step.text);
    case HostStep::Kind::Send: Send(step.number); return true;
    case HostStep::Kind::Sync: return Synced();
    case HostStep::Kind::Wait: return Waited(step.number);
    case HostStep::Kind::Close: Close(); return true;
    case HostStep::Kind::Destroy: DestroyGameArea(); return true;
  }
  return true;
}

bool HostSession::TakeTextHolding(const std::string& part) {
  // Starts after the last taken text, so each text serves one step, and texts passed over are
  // skipped for good: with A, B, C kept, after=C takes C, and a later after=B waits for a new B.
  for (size_t index = mNextText; index < mTexts.size(); ++index) {
    if (mTexts[index].find(part) == std::string::npos) continue;
    mNextText = index + 1;
    return true;
  }
  return false;
}

// The game hands every echo back in the order it came: once this one is
// back, everything sent before it was handled. Without a game window yet the
// echo is sent on a later pass.
bool HostSession::Synced() {
  if (!mAwaitedEcho) {
    // mEchoCount grows only when the echo was sent, so tokens go 1, 2, 3 without gaps.
    const uint32_t token = mEchoCount + 1;
    if (mWindow.SendEcho(token)) {
      mEchoCount = token;
      mAwaitedEcho = token;
    }
    return false;
  }
  if (!mEchoBack) return false;
  mAwaitedEcho.reset();
  mEchoBack = false;
  return true;
}

bool HostSession::Waited(uint32_t milliseconds) {
  // The end is fixed on the first call and cleared when reached, so each wait step times itself
  // from its own start.
  if (!mWaitEnd) mWaitEnd = Clock::now() + std::chrono::milliseconds(milliseconds);
  if (Clock::now() < *mWaitEnd) return false;
  mWaitEnd.reset();
  return true;
}
