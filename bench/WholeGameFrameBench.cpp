// The frames of the whole game: the whole-game test's play (tutorials,
// the first world's levels won by the bot with their banners, blasts and
// tables, a Zen level, the options, the hiscores sent to our own service),
// run headless once in a child process of its own over the data folder the
// build made, and the draw-and-present time of every frame it shows, from
// the start of the window manager's frame to the frame shown on the
// desktop: counters `p50_ms`, `p99_ms` and `longest_ms` over `frames`, and
// the screen that holds the longest frame as the label (its dialog's first
// named window). Goals: p99 at most 5 ms on one core; where the process may
// use four cores or more, which the rasterizer's bands use, the benchmark is
// "WholeGameFrameOnFourCores" and its goal p99 at most 2 ms.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/support/SpeedGoals.h"
#include "platform/TPlatform.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/game/ForkedGame.h"
#include "tests/support/game/HiscoreServerProcess.h"
#include "tests/support/game/WholeGamePlay.h"
#include "windows/core/TWindow.h"
#include "windows/core/TWindowManager.h"

namespace {

using Clock = std::chrono::steady_clock;

const SpeedGoals kGoals{{"WholeGameFrame", "p99_ms", Goal::kAtMost, 5},
                        {"WholeGameFrameOnFourCores", "p99_ms", Goal::kAtMost, 2}};

constexpr int kFourCores = 4;

struct Frame {
  double ms = 0;
  std::string screen;
};

// The screen a frame shows: the top dialog's name, else the name of the
// first named window its script made (as a rule its background).
std::string ShownScreen() {
  TPlatform* platform = TPlatform::Instance();
  TWindowManager* manager = platform ? platform->GetWindowManager() : nullptr;
  TWindow* dialog = manager ? manager->GetTopModal() : nullptr;
  if (!dialog) return "none";
  if (!dialog->GetName().IsEmpty()) return dialog->GetName().CStr();
  std::vector<TWindow*> children = dialog->GetChildren();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (!(*child)->GetName().IsEmpty()) return (*child)->GetName().CStr();
  }
  return "unnamed";
}

// In the child: the whole game played, its frames written to the file one a
// line, "milliseconds screen".
void PlayAndNoteFrames(GameDriver& driver, const std::string& serverAddress, const std::string& framesFile) {
  std::vector<Frame> frames;
  driver.SetFrameListener([&frames](double ms) { frames.push_back({ms, ShownScreen()}); });
  PlayTheWholeGame(driver, serverAddress);
  std::ofstream out(framesFile);
  for (const Frame& frame : frames) out << frame.ms << " " << frame.screen << "\n";
}

std::vector<Frame> ReadFrames(const std::string& framesFile) {
  std::vector<Frame> frames;
  std::ifstream in(framesFile);
  for (Frame frame; in >> frame.ms >> frame.screen;) frames.push_back(frame);
  return frames;
}

// The time at that share of the frames sorted by time.
double Percentile(std::vector<double> times, double share) {
  std::sort(times.begin(), times.end());
  const auto at = static_cast<size_t>(share * static_cast<double>(times.size() - 1) + 0.5);
  return times[std::min(at, times.size() - 1)];
}

void ReportFrames(benchmark::State& state, const std::vector<Frame>& frames) {
  std::vector<double> times;
  times.reserve(frames.size());
  for (const Frame& frame : frames) times.push_back(frame.ms);
  const auto longest = std::max_element(frames.begin(), frames.end(),
                                        [](const Frame& a, const Frame& b) { return a.ms < b.ms; });
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["p50_ms"] = Percentile(times, 0.50);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["longest_ms"] = longest->ms;
  state.SetLabel("longest on " + longest->screen);
}

// Once: a whole game is one iteration.
void WholeGameFrame(benchmark::State& state) {
  BenchFolder home;
  HiscoreServerProcess server = HiscoreServerProcess::Start();
  if (server.Address().empty()) return state.SkipWithError("the hiscore service did not start");
  const std::string program = (home.Path() / "program").string();
  const std::string framesFile = (home.Path() / "frames.txt").string();
  MakeProgramFolder(program, BuiltDataFolder::ProgramFolder(), server.Address());
  GameStart start;
  start.commandLine = "--multiple options=randomseed=93";
  start.programFolder = program;
  start.home = home.Path().string();
  const std::string address = server.Address();
  for (auto _ : state) {
    const Clock::time_point started = Clock::now();
    const GameRun run = PlayGame(start, [&address, &framesFile](GameDriver& driver) {
      PlayAndNoteFrames(driver, address, framesFile);
    });
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
    if (run.exitCode != 0 || !run.failures.empty()) {
      server.Stop();
      return state.SkipWithError(("the game did not play through: " + run.failures).c_str());
    }
  }
  server.Stop();
  const std::vector<Frame> frames = ReadFrames(framesFile);
  if (frames.empty()) return state.SkipWithError("the game showed no frame");
  ReportFrames(state, frames);
}

int AllowedCores() {
  cpu_set_t allowed;
  return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

// Named by the goal it is judged by, which depends on the cores the
// process may use.
[[maybe_unused]] const benchmark::internal::Benchmark* const kRegistered =
    benchmark::RegisterBenchmark(AllowedCores() >= kFourCores ? "WholeGameFrameOnFourCores" : "WholeGameFrame",
                                 WholeGameFrame)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

}  // namespace
