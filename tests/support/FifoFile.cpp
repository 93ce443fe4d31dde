#include "tests/support/FifoFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <thread>

namespace {

// An open takes microseconds; only an open that waits for a partner lasts this long.
constexpr std::chrono::seconds kHangBound{60};
constexpr std::chrono::milliseconds kReleaseEvery{10};

// Opens both ends at once, which satisfies a waiting reader and a waiting
// writer alike, and closes them again.
void OpenOtherEnds(const std::vector<std::string>& fifos) {
  for (const std::string& fifo : fifos) {
    const int ends = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (ends >= 0) close(ends);
  }
}

}  // namespace

void MakeFifo(const std::string& path) {
  if (mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "cannot make the FIFO " << path << ": " << std::strerror(errno);
}

bool EndsWithoutWaitingOnFifos(const std::vector<std::string>& fifos, const std::function<void()>& action) {
  std::packaged_task<void()> task(action);
  std::future<void> ended = task.get_future();
  // A writer freed as above writes into a pipe nobody reads: an error, not the end of the tests.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  std::thread worker(std::move(task));
  const bool byItself = ended.wait_for(kHangBound) == std::future_status::ready;
  while (ended.wait_for(kReleaseEvery) != std::future_status::ready) OpenOtherEnds(fifos);
  worker.join();
  std::signal(SIGPIPE, previous);
  return byItself;
}
