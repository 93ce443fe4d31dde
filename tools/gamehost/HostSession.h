#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/gamehost/GameHostWindow.h"
#include "tools/gamehost/GameProcess.h"
#include "tools/gamehost/HostSteps.h"

// The host at work: it prints every event text the game tells it on a line
// of its own, sends the commands its keys and its steps ask for, and ends
// when the game ends, with the game's exit status. It keeps the rules a host
// must keep: the texts GameReady, SessionReady, GameBreak and GameEnd hand
// the game to the host, paused, until command 5 (or 6, 7, 9, 10) lets it go
// on; a game that is asked to close is let go first, since a paused game
// hears nothing but the host. A game that has not ended a while after it was
// asked to close, or after its window was destroyed, is ended.
class HostSession {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kEndPatience{60};

  HostSession(GameHostWindow& window, GameProcess& game, std::vector<HostStep> steps)
      : mWindow(window), mGame(game), mSteps(std::move(steps)) {}

  // Until the game ends; returns its exit status.
  int Run();

 private:
  void Handle(const GameHostWindow::Event& event);
  void TakeText(const std::string& text);
  void Send(uint32_t command);
  void Close();
  void DestroyGameArea();
  void ExpectEnd();
  void AdvanceSteps();
  bool RunStep(const HostStep& step);
  bool TakeTextHolding(const std::string& part);
  bool Synced();
  bool Waited(uint32_t milliseconds);

  GameHostWindow& mWindow;
  GameProcess& mGame;
  std::vector<HostStep> mSteps;
  size_t mNextStep = 0;
  std::vector<std::string> mTexts;  // every text so far
  size_t mNextText = 0;             // the first that no step took
  bool mGamePaused = false;         // held by the host, as far as it knows
  uint32_t mEchoCount = 0;                // echoes sent so far, each with its number
  std::optional<uint32_t> mAwaitedEcho;   // the echo of the sync step under way
  bool mEchoBack = false;
  std::optional<Clock::time_point> mWaitEnd;
  std::optional<Clock::time_point> mEndDeadline;  // once the game was asked to end
};
