// The loading screen's work on our own pictures, on the software display:
// - the whole preload of the built data folder, Preload, then FetchNext until
//   the queue is empty, then FetchAll (goal: 500 ms or less);
// - the longest single fetch action met on the way (counter
//   `longest_fetch_ms`, goal: 10 ms or less, so that the loading screen's
//   slices of 10 ms stay smooth), and the most processor time the main
//   thread spent on one fetch (`longest_fetch_cpu_ms`, not judged: on a
//   busy machine it tells the fetch's own cost from the time others took).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cstdlib>

#include "bench/support/SpeedGoals.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "platform/asset/TAssetManager.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/DisplayOpening.h"
#include "tests/support/FakePlatform.h"

namespace {

using PreloadClock = std::chrono::steady_clock;

const SpeedGoals kGoals{
    {"PreloadOurPictures", kTimeMs, Goal::kAtMost, 500},
    {"PreloadOurPictures", "longest_fetch_ms", Goal::kAtMost, 10},
};

double MillisecondsSince(PreloadClock::time_point start) {
  return std::chrono::duration<double, std::milli>(PreloadClock::now() - start).count();
}

// Processor time of the calling thread.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Each run loads into a registry of its own; the textures of the one before
// went with it (those kept for a few frames are let go of, as frames shown
// would), so every run reads and decodes every picture again.
void PreloadOurPictures(benchmark::State& state) {
  BuiltDataFolder folder;
  FakePlatform platform;
  platform.recording = false;
  FakeDesktopDisplay desktop(platform);
  if (!desktop.IsOpen()) return state.SkipWithError("no display");
  double longestFetchMs = 0;
  double longestFetchCpuMs = 0;
  for (auto _ : state) {
    platform.assetManager->LetGoOfAllKept();
    GUI::TGraphicRegistry registry;
    const auto start = PreloadClock::now();
    if (registry.Preload() != 79) return state.SkipWithError("the preload list was not queued");
    bool empty = false;
    while (!empty) {
      const auto fetchStart = PreloadClock::now();
      const double cpuStart = ThreadCpuMs();
      empty = registry.FetchNext();
      longestFetchMs = std::max(longestFetchMs, MillisecondsSince(fetchStart));
      longestFetchCpuMs = std::max(longestFetchCpuMs, ThreadCpuMs() - cpuStart);
    }
    registry.FetchAll();
    state.SetIterationTime(MillisecondsSince(start) / 1000.0);
    if (!registry.GetGraphic("sprites/piece-spark-red")->GetFrameTexture()) {
      return state.SkipWithError("a picture did not load");
    }
  }
  state.counters["longest_fetch_ms"] = longestFetchMs;
  state.counters["longest_fetch_cpu_ms"] = longestFetchCpuMs;
}
BENCHMARK(PreloadOurPictures)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
