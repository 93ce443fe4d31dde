/*
 * Routes SIGINT, SIGTERM and SIGHUP to a handler that only raises one shared flag, keeping the
 * earlier actions so the destructor restores them; TakeRequest reads and clears the flag.
 */
#include "system/window/CloseSignals.h"

#include <atomic>

namespace sys {
namespace {

std::atomic<bool> gCloseRequested{false};

void OnCloseSignal(int) { gCloseRequested.store(true); }

}  // namespace

CloseSignals::CloseSignals() {
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  // Calls the signal interrupts resume rather than failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &mPreviousInterrupt);
  sigaction(SIGTERM, &action, &mPreviousTerminate);
  // The current hang-up action is read first, and replaced only when not ignored.
  sigaction(SIGHUP, nullptr, &mPreviousHangUp);
  if (mPreviousHangUp.sa_handler != SIG_IGN) sigaction(SIGHUP, &action, nullptr);
}

CloseSignals::~CloseSignals() {
  sigaction(SIGINT, &mPreviousInterrupt, nullptr);
  sigaction(SIGTERM, &mPreviousTerminate, nullptr);
  sigaction(SIGHUP, &mPreviousHangUp, nullptr);
}

bool CloseSignals::TakeRequest() { return gCloseRequested.exchange(false); }

}  // namespace sys
