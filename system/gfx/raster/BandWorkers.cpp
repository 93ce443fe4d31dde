#include "system/gfx/raster/BandWorkers.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace sys::gfx {
namespace {

std::atomic<int> gSetCount{0};

// The cores this process may run on, as taskset or a container leaves them.
int UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return 1;
  return CPU_COUNT(&cores);
}

// The environment's count once read: a number from 1 up, else 0.
int EnvironmentCount() {
  static const int count = [] {
    const char* value = std::getenv("QUORVANE_RASTER_WORKERS");
    return value ? std::max(0, std::atoi(value)) : 0;
  }();
  return count;
}

}  // namespace

int WorkerCount() {
  int count = gSetCount.load(std::memory_order_relaxed);
  if (count == 0) count = EnvironmentCount();
  if (count == 0) {
    static const int cores = UsableCores();
    count = cores;
  }
  return std::clamp(count, 1, kMaxWorkers);
}

void SetWorkerCount(int count) { gSetCount.store(std::max(0, count), std::memory_order_relaxed); }

BandEdges SplitRows(const std::vector<uint64_t>& work, int count) {
  count = std::clamp(count, 1, kMaxBands);
  const auto rows = static_cast<int32_t>(work.size());
  uint64_t total = 0;
  for (const uint64_t row : work) total += row;
  BandEdges edges{};
  edges.fill(rows);
  edges[0] = 0;
  // The work done before row r, against each band's first share.
  uint64_t done = 0;
  int32_t row = 0;
  for (int band = 1; band < count; ++band) {
    const auto share = static_cast<uint64_t>((static_cast<unsigned __int128>(total) * band + count - 1) / count);
    while (row < rows && done < share) done += work[static_cast<size_t>(row++)];
    edges[band] = row;
  }
  return edges;
}

BandWorkers& BandWorkers::Shared() {
  // Never destroyed: parked workers are not joined at exit, and drawing
  // from another static's destructor still finds them.
  static BandWorkers* workers = new BandWorkers;
  return *workers;
}

void BandWorkers::StartWorkers(int count) {
  const int process = static_cast<int>(getpid());
  if (mStartedIn != process) {
    // Threads of the parent of a fork do not run here; their objects are
    // kept, since dropping a thread that was never joined ends the program.
    for (std::thread& thread : mThreads) mForsaken.push_back(std::move(thread));
    mThreads.clear();
    mStartedIn = process;
  }
  while (static_cast<int>(mThreads.size()) < count - 1) {
    const int worker = static_cast<int>(mThreads.size()) + 1;
    mThreads.emplace_back([this, worker, generation = mGeneration] { Serve(worker, generation); });
  }
}

void BandWorkers::TakeBands() {
  for (int band = mNextBand.fetch_add(1); band < mBands; band = mNextBand.fetch_add(1)) mWork(mContext, band);
}

void BandWorkers::Run(int workers, int bands, Work work, void* context) {
  workers = std::clamp(workers, 1, kMaxWorkers);
  if (workers == 1) {
    for (int band = 0; band < bands; ++band) work(context, band);
    return;
  }
  std::lock_guard running(mRunning);
  {
    std::lock_guard guard(mMutex);
    StartWorkers(workers);
    mWork = work;
    mContext = context;
    mBands = bands;
    mNextBand.store(0);
    mWorkers = workers;
    mUnfinished = workers - 1;
    ++mGeneration;
  }
  mWake.notify_all();
  TakeBands();
  std::unique_lock guard(mMutex);
  mDone.wait(guard, [this] { return mUnfinished == 0; });
  mWork = nullptr;
  mContext = nullptr;
}

void BandWorkers::Serve(int worker, uint64_t seen) {
  std::unique_lock guard(mMutex);
  for (;;) {
    mWake.wait(guard, [&] { return mGeneration != seen; });
    seen = mGeneration;
    if (worker >= mWorkers) continue;
    guard.unlock();
    TakeBands();
    guard.lock();
    if (--mUnfinished == 0) mDone.notify_one();
  }
}

}  // namespace sys::gfx
