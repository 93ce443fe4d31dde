#include "tests/support/game/ForkedGame.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/file/FileIndex.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Headless.h"
#include "tests/support/game/HangWatch.h"

namespace {

// How often the parent looks at the child's progress while it waits.
constexpr int kLookMs = 200;

void WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

// Runs in the child: the process-wide objects die at its exit, as they do
// when the program ends. A child whose parent is gone has nobody to report
// to and nobody to end it when it hangs: it ends with the parent.
[[noreturn]] void RunChild(const GameStart& start, const GameScript& script, int reportFd, GameProgress& progress,
                           pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) std::_Exit(1);
  if (!start.home.empty()) RunHeadlessIn(start.home);
  // The display of the caller's desktop, with no sound all the same.
  if (start.onScreen) unsetenv("SDL_VIDEODRIVER");
  if (!start.programFolder.empty()) SetProgramFolder(start.programFolder.c_str());
  int exitCode = 0;
  std::string failures;
  {
    FakeClock clock;
    GameDriver driver(clock, script, start.onScreen);
    driver.SetOpening(start.opening);
    driver.SetProgress(&progress);
    exitCode = driver.Run(start.commandLine);
    failures = driver.GetFailures();
  }
  WriteAll(reportFd, failures);
  close(reportFd);
  std::exit(exitCode);
}

// The parent's side: gathers the child's report until the child has ended,
// looking at its progress meanwhile. A child that stands still too long is
// ended. Returns false when it was.
class ChildWatch {
 public:
  ChildWatch(pid_t child, int reportFd, const GameProgress& progress, std::chrono::milliseconds mostStill)
      : mChild(child), mReportFd(reportFd), mProgress(progress), mWatch(mostStill, HangWatch::Clock::now()) {}

  bool WaitForTheEnd() {
    while (!HasEnded()) {
      ReadReport(kLookMs);
      if (mWatch.StandsStill(mProgress.Read(), HangWatch::Clock::now())) {
        kill(mChild, SIGKILL);
        waitpid(mChild, &mStatus, 0);
        return false;
      }
    }
    // What is left of the report: the child closed its end before it ended.
    while (mReportOpen && ReadReport(0)) {
    }
    return true;
  }

  const std::string& Report() const { return mReport; }
  int Status() const { return mStatus; }

 private:
  bool HasEnded() {
    const pid_t ended = waitpid(mChild, &mStatus, WNOHANG);
    return ended == mChild || ended < 0;
  }

  // Waits up to the time given for more of the report; true when some came.
  bool ReadReport(int waitMs) {
    pollfd report{mReportFd, POLLIN, 0};
    if (poll(&report, mReportOpen ? 1 : 0, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(mReportFd, buffer, sizeof buffer);
    if (n <= 0) {
      mReportOpen = false;
      return false;
    }
    mReport.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t mChild;
  int mReportFd;
  const GameProgress& mProgress;
  HangWatch mWatch;
  bool mReportOpen = true;
  std::string mReport;
  int mStatus = 0;
};

}  // namespace

GameRun PlayGame(const GameStart& start, const GameScript& script) {
  GameRun run;
  GameProgress::Shared progress = GameProgress::MakeShared();
  int report[2];
  if (!progress || pipe2(report, O_CLOEXEC) != 0) {
    run.failures = "no pipe or shared memory for the child's report\n";
    return run;
  }
  // What the parent has buffered must not come out twice.
  std::fflush(nullptr);
  const pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    RunChild(start, script, report[1], *progress, parent);
  }
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    run.failures = "the game could not be started\n";
    return run;
  }
  ChildWatch watch(child, report[0], *progress, start.mostStill);
  const bool ended = watch.WaitForTheEnd();
  close(report[0]);
  run.failures = watch.Report();
  if (!ended) {
    run.failures += "the game stood still for " + std::to_string(start.mostStill.count()) +
                    " ms (no pass, no turn of its script, no log line): taken to hang\n";
  } else if (WIFEXITED(watch.Status())) {
    run.exitCode = WEXITSTATUS(watch.Status());
  } else {
    run.failures += "the game did not exit by itself\n";
  }
  return run;
}
