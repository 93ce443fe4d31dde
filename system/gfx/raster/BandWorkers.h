#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace sys::gfx {

// How many horizontal bands a frame's drawing is split into: the value set
// by SetBandCount, else the environment's QUORVANE_RASTER_BANDS, else the
// cores this process may run on; always within [1, kMaxBands].
int BandCount();
// 0 goes back to the environment's or the machine's count.
void SetBandCount(int count);

constexpr int kMaxBands = 8;

// Band k of a split takes rows [edges[k], edges[k + 1]): the bands follow
// each other from row 0 to the last without a gap.
using BandEdges = std::array<int32_t, kMaxBands + 1>;

// `count` bands over rows whose work is `work` (one entry a row), each band
// taking about an equal share: the first row of band k is the first row by
// which k / count of all the work is done. Rows of equal work give bands
// that differ in height by at most a row.
BandEdges SplitRows(const std::vector<uint64_t>& work, int count);

// Threads that each draw one band of a frame. Started when first needed,
// parked on a condition while there is nothing to draw, and kept for the
// process's life.
class BandWorkers {
 public:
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
