#pragma once

#include <csignal>

namespace sys {

// While an object of this class lives, SIGINT, SIGTERM and SIGHUP do not end
// the process: they are noted, and the window layer turns them into a close
// request, so Ctrl-C in a terminal, a kill, or the terminal closing closes
// the game the way its close box does and the game still saves. A hang-up
// that was ignored when the game started (it runs under nohup) stays ignored.
class CloseSignals {
 public:
  CloseSignals();
  ~CloseSignals();
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;

  // True once after each noted signal. Safe from any thread.
  static bool TakeRequest();

 private:
  struct sigaction mPreviousInterrupt {};
  struct sigaction mPreviousTerminate {};
  struct sigaction mPreviousHangUp {};
};

}  // namespace sys
