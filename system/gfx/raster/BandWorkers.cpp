#include "system/gfx/raster/BandWorkers.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

namespace sys::gfx {
namespace {

std::atomic<int> gSetCount{0};
thread_local int tWorker = 0;

// Lets the other thread of the core run while this one waits on memory.
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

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
    mThreads.emplace_back([this, worker, generation = mGeneration.load()] { Serve(worker, generation); });
  }
}

bool BandWorkers::Open(int workers, Work work, void* context) {
  const std::thread::id caller = std::this_thread::get_id();
  {
    // No lock is held while a stream is open, as the caller takes its own
    // locks between drawing and finishing.
    std::unique_lock guard(mMutex);
    if (mOwner == caller) return false;
    mFree.wait(guard, [this] { return mOwner == std::thread::id{}; });
    mOwner = caller;
    mWorkers = std::clamp(workers, 1, kMaxWorkers);
    StartWorkers(mWorkers);
    mWork = work;
    mContext = context;
    mGeneration.fetch_add(1);
    mOpen.store(true);
  }
  mWake.notify_all();
  return true;
}

void BandWorkers::Nudge() {
  // Against Help's rest: either this sees the worker resting, or the worker
  // sees this nudge before it rests.
  mNudges.fetch_add(1);
  if (mResting.load() == 0) return;
  { std::lock_guard guard(mMutex); }
  mWake.notify_all();
}

void BandWorkers::Close() {
  {
    std::lock_guard guard(mMutex);
    mOpen.store(false);
  }
  mWake.notify_all();
  while (mActive.load() != 0) Pause();
  {
    std::lock_guard guard(mMutex);
    mWork = nullptr;
    mContext = nullptr;
    mOwner = std::thread::id{};
  }
  mFree.notify_all();
}

int BandWorkers::ThisWorker() { return tWorker; }

void BandWorkers::Serve(int worker, uint64_t seen) {
  tWorker = worker;
  std::unique_lock guard(mMutex);
  for (;;) {
    mWake.wait(guard, [&] { return mGeneration.load() != seen && mOpen.load(); });
    seen = mGeneration.load();
    if (worker >= mWorkers) continue;
    guard.unlock();
    Help(seen);
    guard.lock();
  }
}

bool BandWorkers::WorkOnce(uint64_t generation) {
  // Counted while it works, so that Close waits for it; a worker that only
  // looks, or is held back between looks, keeps nobody waiting.
  mActive.fetch_add(1);
  const bool found = mOpen.load() && mGeneration.load() == generation && mWork(mContext);
  mActive.fetch_sub(1);
  return found;
}

void BandWorkers::Help(uint64_t generation) {
  // A worker that finds nothing looks again for a while before it rests:
  // the recording hands out more soon, and waking a resting thread takes
  // longer than the wait. Between looks it lets any other thread of its
  // core run, as on a busy machine the one it waits for may be that one.
  constexpr auto kLooking = std::chrono::microseconds(300);
  auto lastFound = std::chrono::steady_clock::now();
  for (int looks = 0;; ++looks) {
    const uint64_t nudges = mNudges.load();
    if (WorkOnce(generation)) {
      lastFound = std::chrono::steady_clock::now();
      continue;
    }
    if (!mOpen.load() || mGeneration.load() != generation) return;
    Pause();
    if (looks % 16 != 0) continue;
    if (std::chrono::steady_clock::now() - lastFound < kLooking) {
      if (looks % 256 == 0) std::this_thread::yield();
      continue;
    }
    std::unique_lock guard(mMutex);
    mResting.fetch_add(1);
    mWake.wait(guard, [&] { return mNudges.load() != nudges || !mOpen.load() || mGeneration.load() != generation; });
    mResting.fetch_sub(1);
    if (!mOpen.load() || mGeneration.load() != generation) return;
    lastFound = std::chrono::steady_clock::now();
  }
}

}  // namespace sys::gfx
