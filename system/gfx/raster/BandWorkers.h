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

// Threads that draw the bands of a frame while it is still being recorded.
// Started when first needed, parked on a condition while no frame is open,
// and kept for the process's life.
class BandWorkers {
 public:
  // The process's workers.
  static BandWorkers& Shared();

  // Work handed out while a stream is open: does what it finds ready and
  // tells whether there was any.
  using Work = bool (*)(void* context);

  // Opens a stream: until Close, `workers` - 1 worker threads call
  // work(context) over and over, resting when it finds nothing until the
  // next Nudge. One stream at a time: a caller on another thread waits for
  // the open one to close; false, opening nothing, when this thread's own
  // stream is open, whose work the caller then does itself.
  bool Open(int workers, Work work, void* context);
  // Tells resting workers that there is more work.
  void Nudge();
  // Returns when no worker calls the work any more.
  void Close();
  // How many streams were opened so far.
  uint64_t StreamsOpened() const { return mGeneration.load(); }
  // The calling thread's number among a stream's workers: 0 for the thread
  // that opens streams, from 1 for the worker threads.
  static int ThisWorker();

 private:
  BandWorkers() = default;
  // Workers made before a fork belong to the parent: the child makes its own.
  void StartWorkers(int count);
  // Serves every stream after generation `seen` that wants worker `worker`.
  void Serve(int worker, uint64_t seen);
  // Works for the stream of `generation` until it closes.
  void Help(uint64_t generation);
  // Calls the work once if the stream of `generation` is still open.
  bool WorkOnce(uint64_t generation);

  std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mFree;  // no stream is open
  std::thread::id mOwner;  // the thread whose stream is open
  std::vector<std::thread> mThreads;  // worker n at n - 1; the caller is worker 0
  std::vector<std::thread> mForsaken;  // made before a fork, in the parent
  int mStartedIn = 0;  // the process id the threads run in
  std::atomic<uint64_t> mGeneration{0};  // of the stream opened last
  int mWorkers = 0;
  std::atomic<bool> mOpen{false};
  std::atomic<int> mActive{0};  // workers inside the stream's work
  std::atomic<int> mResting{0};
  std::atomic<uint64_t> mNudges{0};
  Work mWork = nullptr;
  void* mContext = nullptr;
};

}  // namespace sys::gfx
