// The idle program: the game's own main, run through the framework through
// its loading screen to the title menu after it, where a player leaves the
// game idle, and measured there once the menu has shown its frames for a
// while: its resident memory (goal: 48 MB or less) and threads, counted in
// this process, and what the memory holds: the textures' surfaces (at four
// bytes a pixel), the sounds decoded into memory, the heap in use and the
// rest of the heap. The video driver is the one the environment gives: SDL's
// dummy driver where there is no display (as scripts/test runs it); under
// Xvfb, `xvfb-run -a build/release/bench/IdleProgramBench` shows what a
// user meets on a machine without a graphics device.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/RunFramework.h"
#include "app/TAppPlatform.h"
#include "bench/BenchFolder.h"
#include "bench/MenuAfterPreload.h"
#include "bench/support/SpeedGoals.h"
#include "game/gui/main/GameMain.h"
#include "media/sound/TSound.h"
#include "media/texture/TTexture.h"
#include "platform/asset/TAssetManager.h"
#include "platform/file/FileIndex.h"
#include "platform/time/TTask.h"
#include "platform/time/TTaskList.h"
#include "system/window/Window.h"
#include "windows/core/TWindowManager.h"
#include "tests/support/BuiltDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

const SpeedGoals kGoals{{"IdleProgram", "rss_mb", Goal::kAtMost, 48}};

// Idle passes after the menu's first frame before the program is measured:
// the screen has long settled by then.
constexpr int kIdlePasses = 200;
constexpr double kBytesPerMb = 1024.0 * 1024.0;
constexpr int64_t kSurfaceBytesPerPixel = 4;

// The built data folder as the program's, its per-user folders in a folder
// of the benchmark's own; headless where there is no display.
void UseScratchFolders() {
  static BenchFolder home;
  SetProgramFolder(BuiltDataFolder::ProgramFolder().c_str());
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("XDG_DATA_HOME", (home.Path() / "data").c_str(), 1);
  setenv("XDG_STATE_HOME", (home.Path() / "state").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home.Path() / "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home.Path() / "runtime").c_str(), 1);
}

// A figure of this process's status file ("VmRSS:", "Threads:"), in its own
// unit; -1 when absent.
double StatusFigure(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;) {
    if (word != key) continue;
    double value = -1;
    status >> value;
    return value;
  }
  return -1;
}

struct Footprint {
  double menuFrameMs = -1;
  double residentKb = -1;
  double threads = -1;
  int64_t textureBytes = 0;
  int64_t textures = 0;
  int64_t soundBytes = 0;
  int64_t sounds = 0;
  int64_t heapBytes = 0;
};

// The textures' surfaces and the sounds' decoded samples of the live assets.
void CountAssets(TAppPlatform& platform, Footprint& footprint) {
  for (const auto& asset : platform.GetAssetManager()->LiveAssets()) {
    if (asset->IsKindOf(TTexture::ClassId())) {
      const auto [width, height] = static_cast<TTexture&>(*asset).GetSurfaceSize();
      footprint.textureBytes += int64_t{width} * height * kSurfaceBytesPerPixel;
      ++footprint.textures;
    } else if (asset->IsKindOf(TSound::ClassId())) {
      footprint.soundBytes += static_cast<TSound&>(*asset).Data().PcmBytes();
      ++footprint.sounds;
    }
  }
}

// Heap in use: small blocks and the large ones mapped by themselves.
int64_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

// Waits in the idle loop for the first frame of the title menu after the
// loading screen and a while after it, then measures and ends the program.
class MeasureWhenIdle final : public TTask {
 public:
  MeasureWhenIdle(TAppPlatform& platform, Footprint& footprint, Clock::time_point started)
      : mPlatform(platform), mFootprint(footprint), mStarted(started) {}

  bool IsReady(TTaskPass pass) override { return pass == TTaskPass::Timed; }

  bool Step() override {
    if (mFootprint.menuFrameMs < 0) {
      TWindow* root = mPlatform.GetWindowManager()->GetRootWindow();
      if (!root || !MainMenuAfterPreloadBuilt(*root)) return true;
      sys::Picture shown;
      if (!mPlatform.GetMainWindow()->Native().ReadShownPicture(shown)) return true;
      mFootprint.menuFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - mStarted).count();
    }
    if (++mIdlePasses < kIdlePasses) return true;
    mFootprint.residentKb = StatusFigure("VmRSS:");
    mFootprint.threads = StatusFigure("Threads:");
    CountAssets(mPlatform, mFootprint);
    mFootprint.heapBytes = HeapInUse();
    mPlatform.GetMainWindow()->PostQuit();
    return false;
  }

 private:
  TAppPlatform& mPlatform;
  Footprint& mFootprint;
  Clock::time_point mStarted;
  int mIdlePasses = 0;
};

Footprint gFootprint;
Clock::time_point gStarted;

int IdleGame(TAppPlatform* platform, const char* commandLine) {
  platform->GetTaskList()->Add(std::make_unique<MeasureWhenIdle>(*platform, gFootprint, gStarted));
  return GameMain(platform, commandLine);
}

// Once: the game's objects live once per process.
void IdleProgram(benchmark::State& state) {
  UseScratchFolders();
  for (auto _ : state) {
    gStarted = Clock::now();
    if (RunFramework("--multiple", IdleGame, true) != 0) return state.SkipWithError("the program failed");
    state.SetIterationTime(gFootprint.menuFrameMs / 1000.0);
  }
  if (gFootprint.residentKb < 0) return state.SkipWithError("the program never idled at the title menu");
  state.counters["rss_mb"] = gFootprint.residentKb / 1024.0;
  state.counters["threads"] = gFootprint.threads;
  state.counters["menu_frame_ms"] = gFootprint.menuFrameMs;
  state.counters["textures"] = static_cast<double>(gFootprint.textures);
  state.counters["textures_mb"] = static_cast<double>(gFootprint.textureBytes) / kBytesPerMb;
  state.counters["sounds"] = static_cast<double>(gFootprint.sounds);
  state.counters["sounds_mb"] = static_cast<double>(gFootprint.soundBytes) / kBytesPerMb;
  state.counters["heap_mb"] = static_cast<double>(gFootprint.heapBytes) / kBytesPerMb;
  state.counters["other_heap_mb"] =
      static_cast<double>(gFootprint.heapBytes - gFootprint.textureBytes - gFootprint.soundBytes) / kBytesPerMb;
}
BENCHMARK(IdleProgram)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
