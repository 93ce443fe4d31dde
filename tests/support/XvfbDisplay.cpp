#include "tests/support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// Xvfb names its display once it is ready to take clients; a machine that is
// busy may take its time to start it.
constexpr int kStartPatienceMs = 30000;
// A server that did not come up is ended and another one started, so that a
// start lost to something outside the test (a display number taken at the
// same moment, a server ended from outside) fails no test.
constexpr int kStartTries = 3;

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// The first line the server writes to the pipe: its display number.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  pollfd ready{fd, POLLIN, 0};
  char c = 0;
  while (poll(&ready, 1, kStartPatienceMs) > 0 && read(fd, &c, 1) == 1 && c != '\n') number += c;
  return c == '\n' ? number : "";
}

}  // namespace

XvfbDisplay::XvfbDisplay(int32_t width, int32_t height) {
  for (int tried = 0; tried < kStartTries && mName.empty(); ++tried) {
    Start(width, height);
    if (mName.empty()) EndServer(SIGKILL);
  }
  if (!mName.empty()) PointSdlAtIt();
}

XvfbDisplay::~XvfbDisplay() {
  if (!mName.empty()) {
    Restore("SDL_VIDEODRIVER", mOldDriver);
    Restore("DISPLAY", mOldDisplay);
  }
  EndServer(SIGTERM);
}

void XvfbDisplay::EndServer(int signal) {
  if (mPid <= 0) return;
  kill(mPid, signal);
  waitpid(mPid, nullptr, 0);
  mPid = -1;
}

void XvfbDisplay::Start(int32_t width, int32_t height) {
  // The server inherits the pipe's writing end, and only that; its chatter
  // goes nowhere.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  const int readFd = pipeFds[0];
  const int writeFd = pipeFds[1];
  fcntl(readFd, F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(writeFd), "-screen", "0", screen,
                                    "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const bool spawned = posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(writeFd);
  if (!spawned) {
    mPid = -1;
  } else {
    const std::string number = ReadDisplayNumber(readFd);
    if (!number.empty()) mName = ":" + number;
  }
  close(readFd);
}

void XvfbDisplay::PointSdlAtIt() {
  mOldDriver = Environment("SDL_VIDEODRIVER");
  mOldDisplay = Environment("DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("DISPLAY", mName.c_str(), 1);
}
