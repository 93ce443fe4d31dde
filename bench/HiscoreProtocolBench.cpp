// Speed of the hiscore client's side of the protocol. Submitting a score
// builds its document and enciphers it: 20 µs or less, nothing the player
// could notice. The reply to a score request of 500 scores (our own
// service's reply, as the game asks for) is parsed and read into the
// downloaded list in 2 ms or less, within one frame of the hiscore window.
// A reply near the most a transfer takes (500 scores with 8000 bytes of data
// each, 4 MB) is read on the worker that receives it: while it arrives, no
// frame's Update works more than 2 ms of the main thread's time (its wall
// time, shown beside it, also counts the moments a busy machine gives the
// thread to others).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "bench/support/SpeedGoals.h"
#include "online/HiscoreDocuments.h"
#include "online/HttpEscape.h"
#include "online/THiscoreImpl.h"
#include "platform/crypto/TStringCipher.h"
#include "system/os/LayerLog.h"
#include "tests/online/HiscoreRig.h"
#include "tests/support/http/LoopbackHttpServer.h"
#include "tools/hiscore/HiscoreService.h"

namespace {

const SpeedGoals kGoals{
    {"BM_BuildAndEncodeScoreDocument", kTimeMs, Goal::kAtMost, 0.02},
    {"BM_HandleReplyOfFiveHundredScores", kTimeMs, Goal::kAtMost, 2},
    {"BM_LongestFrameWhileALargeReplyArrives", "longest_frame_cpu_ms", Goal::kAtMost, 2},
};

using Clock = std::chrono::steady_clock;

// Milliseconds of the calling thread's CPU time.
double ThreadMs() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr char kBenchGame[] = "quorvane";
constexpr char kBenchMode[] = "quorvane_gamemode_adv";

THiscoreRecord BenchRecord(int32_t score) {
  THiscoreRecord record = HiscoreRow(1, score, "Player name", "0123456789abcdef0123456789abcdef");
  record.gameData = "31323334353";
  record.serverData = "<medal name=\"quorvane_completedjourney\" per=\"game\"/>";
  record.version = "1.0.0";
  return record;
}

void BM_BuildAndEncodeScoreDocument(benchmark::State& state) {
  const TStringCipher cipher(kHiscoreTestKey);
  const THiscoreRecord record = BenchRecord(123456);
  for (auto _ : state) {
    TString document = HiscoreScoreDocument(record, {"online name", "password", kBenchMode, kBenchGame});
    benchmark::DoNotOptimize(EncodeHiscoreDocument(cipher, document));
  }
}
BENCHMARK(BM_BuildAndEncodeScoreDocument)->Unit(benchmark::kMicrosecond);

// Our service's answer to a request for 500 scores of a full table.
std::string FiveHundredScores() {
  HiscoreService service;
  service.AddGame(kBenchGame, kHiscoreTestKey);
  const TStringCipher cipher(kHiscoreTestKey);
  for (int32_t i = 0; i < 500; ++i) {
    THiscoreRecord record = BenchRecord(100000 - i * 7);
    record.guid = TString::Format("%032d", i);
    const TString document = HiscoreScoreDocument(record, {"online name", nullptr, kBenchMode, kBenchGame});
    service.Answer(std::string("game=quorvane&action=submit&score=") +
                   HttpEscape(EncodeHiscoreDocument(cipher, document).CStr()).CStr());
  }
  return service.Answer("game=quorvane&action=get&type=quorvane_gamemode_adv&numScores=500&username=x");
}

void BM_HandleReplyOfFiveHundredScores(benchmark::State& state) {
  const std::string reply = FiveHundredScores();
  THiscoreImpl hiscores(kHiscoreTestKey, false);
  hiscores.requestKind = THiscoreImpl::kScoreDownload;
  char error[128];
  for (auto _ : state) {
    if (hiscores.HandleReply(1, reply.c_str(), error, sizeof error, nullptr) != THiscoreImpl::kReplyHandled) {
      state.SkipWithError("the reply was not taken in");
    }
  }
  if (hiscores.downloaded.records.size() != 500) state.SkipWithError("not 500 scores");
}
BENCHMARK(BM_HandleReplyOfFiveHundredScores)->Unit(benchmark::kMillisecond);

// 500 scores of 8000 bytes of data each, as a hostile or broken service
// might send: about 4 MB, just within what a transfer keeps.
std::string LargeScoresReply() {
  const std::string data(8000, 'd');
  std::string reply = "<?xml version=\"1.0\"?>\n<hiscore><scores>";
  for (int i = 0; i < 500; ++i) {
    reply += "<score name=\"Player " + std::to_string(i) + "\" data=\"" + data + "\" score=\"" +
             std::to_string(100000 - i) + "\" rank=\"" + std::to_string(i + 1) + "\"/>";
  }
  return reply + "</scores></hiscore>";
}

// Each transfer logs its address; the benchmark's would drown its results.
void Quiet(const char*) {}

// The longest of a run of frames, in the main thread's CPU time and in wall
// time.
struct LongestFrame {
  double cpuMs = 0;
  double wallMs = 0;
};

// The hiscore window's update task, called as often as the machine allows
// from the request until the reply is taken in: every call is a frame's.
bool TakeScoresIn(THiscoreImpl& hiscores, LongestFrame* longest) {
  hiscores.RequestScores(0);
  char error[128];
  int32_t result = THiscoreImpl::kPending;
  while (result == THiscoreImpl::kPending) {
    const auto start = Clock::now();
    const double startCpu = ThreadMs();
    result = hiscores.Update(error, sizeof error, nullptr);
    longest->cpuMs = std::max(longest->cpuMs, ThreadMs() - startCpu);
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    longest->wallMs = std::max(longest->wallMs, wallMs);
    std::this_thread::yield();
  }
  return result == THiscoreImpl::kReplyHandled && hiscores.downloaded.records.size() == 500;
}

// A game's heap has long been in use when such a reply comes; a process's
// fresh one first takes the pages in (a one-off 15 to 50 ms on a busy
// machine), so one untimed reply comes first.
void BM_LongestFrameWhileALargeReplyArrives(benchmark::State& state) {
  sys::SetLogWriter(Quiet);
  LoopbackHttpServer server;
  ScriptedReply reply;
  reply.body = LargeScoresReply();
  server.Answer("/go/hiscore", reply);
  THiscoreImpl hiscores(kHiscoreTestKey, false);
  hiscores.serverAddress = server.Address("/go/hiscore").c_str();
  hiscores.gameMode = kBenchMode;
  LongestFrame warmUp;
  if (!TakeScoresIn(hiscores, &warmUp)) return state.SkipWithError("the reply was not taken in");
  LongestFrame longest;
  for (auto _ : state) {
    if (!TakeScoresIn(hiscores, &longest)) return state.SkipWithError("the reply was not taken in");
  }
  state.counters["longest_frame_cpu_ms"] = longest.cpuMs;
  state.counters["longest_frame_ms"] = longest.wallMs;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.body.size()));
}
BENCHMARK(BM_LongestFrameWhileALargeReplyArrives)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
