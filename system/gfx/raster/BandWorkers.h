#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace sys::gfx {

constexpr int kMaxWorkers = 8;
// Each worker's share of a frame comes in this many bands, which the
// workers take in turn: a worker the system holds back leaves its bands to
// the others instead of keeping the frame waiting.
constexpr int kBandsPerWorker = 4;
constexpr int kMaxBands = kMaxWorkers * kBandsPerWorker;

// How many threads draw a frame's bands, the calling one among them: the
// value set by SetWorkerCount, else the environment's
// QUORVANE_RASTER_WORKERS, else the cores this process may run on; always
// within [1, kMaxWorkers].
int WorkerCount();
// 0 goes back to the environment's or the machine's count.
void SetWorkerCount(int count);
// The bands a frame is split into for that many workers: one for one.
inline int BandsFor(int workers) { return workers > 1 ? workers * kBandsPerWorker : 1; }

// Band k of a split takes rows [edges[k], edges[k + 1]): the bands follow
// each other from row 0 to the last without a gap.
using BandEdges = std::array<int32_t, kMaxBands + 1>;

// `count` bands over rows whose work is `work` (one entry a row), each band
// taking about an equal share: the first row of band k is the first row by
// which k / count of all the work is done. Rows of equal work give bands
// that differ in height by at most a row.
BandEdges SplitRows(const std::vector<uint64_t>& work, int count);

// Threads that draw the bands of a frame. Started when first needed, parked
// on a condition while there is nothing to draw, and kept for the process's
// life.
class BandWorkers {
 public:
  // The process's workers.
  static BandWorkers& Shared();

  // Calls work(context, band) once for every band in [0, bands), on the
  // calling thread and `workers` - 1 worker threads, each taking the next
  // band not yet taken until none is left, and returns when all are done.
  // One caller at a time is served; others wait their turn.
  using Work = void (*)(void* context, int band);
  void Run(int workers, int bands, Work work, void* context);

 private:
  BandWorkers() = default;
  // Workers made before a fork belong to the parent: the child makes its own.
  void StartWorkers(int count);
  // Takes bands of every Run after generation `seen` that wants worker `worker`.
  void Serve(int worker, uint64_t seen);
  // Draws bands until none is left.
  void TakeBands();

  std::mutex mRunning;  // one Run at a time
  std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mDone;
  std::vector<std::thread> mThreads;  // worker n at n - 1; the caller is worker 0
  std::vector<std::thread> mForsaken;  // made before a fork, in the parent
  int mStartedIn = 0;  // the process id the threads run in
  uint64_t mGeneration = 0;
  int mWorkers = 0;
  int mUnfinished = 0;  // workers still taking bands
  int mBands = 0;
  std::atomic<int> mNextBand{0};
  Work mWork = nullptr;
  void* mContext = nullptr;
};

}  // namespace sys::gfx
