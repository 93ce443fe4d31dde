#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "system/gfx/Rect.h"

namespace sys::gfx {

// How many horizontal bands a frame's drawing is split into: the value set
// by SetBandCount, else the environment's QUORVANE_RASTER_BANDS, else the
// cores this process may run on; always within [1, kMaxBands].
int BandCount();
// 0 goes back to the environment's or the machine's count.
void SetBandCount(int count);

// The rows of band `band` of `count` over a target `height` rows high: the
// bands follow each other without a gap and differ in height by at most a
// row.
Rect BandRows(int band, int count, int32_t width, int32_t height);

// Threads that each draw one band of a frame. Started when first needed,
// parked on a condition while there is nothing to draw, and kept for the
// process's life.
class BandWorkers {
 public:
  static constexpr int kMaxBands = 8;

  // The process's workers.
  static BandWorkers& Shared();

  // Calls work(context, band) for every band in [0, count), band 0 on the
  // calling thread and the others on workers, and returns when all are
  // done. One caller at a time is served; others wait their turn.
  using Work = void (*)(void* context, int band);
  void Run(int count, Work work, void* context);

 private:
  BandWorkers() = default;
  // Workers made before a fork belong to the parent: the child makes its own.
  void StartWorkers(int count);
  // Draws band `band` of every Run after generation `seen`.
  void Serve(int band, uint64_t seen);

  std::mutex mRunning;  // one Run at a time
  std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mDone;
  std::vector<std::thread> mThreads;  // the worker of band n at n - 1
  std::vector<std::thread> mForsaken;  // made before a fork, in the parent
  int mStartedIn = 0;  // the process id the threads run in
  uint64_t mGeneration = 0;
  int mCount = 0;
  int mUnfinished = 0;
  Work mWork = nullptr;
  void* mContext = nullptr;
};

}  // namespace sys::gfx
