#pragma once

#include <cstdint>

// The two kinds of pass in which task lists run their tasks: the timed pass of
// the idle loop and of the window manager's timers, and the per-frame pass.
enum class TTaskPass { Timed = 0, Frame = 1 };

// A unit of repeated, cooperative work on the main thread. A task list asks it
// once per pass whether it is ready and, when it is, steps it; a step that
// returns false ends the task, and the list deletes it.
class TTask {
 public:
  virtual ~TTask() = default;
  virtual bool IsReady(TTaskPass) { return true; }
  // Milliseconds until the timed pass will find it ready, so that an idle
  // loop may sleep that long; kNeverDue when nothing will make it ready.
  // A task that cannot tell may be ready at any pass: 0.
  static constexpr uint32_t kNeverDue = UINT32_MAX;
  virtual uint32_t TimeUntilDue() { return 0; }
  virtual bool Step() = 0;
};
