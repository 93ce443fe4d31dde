#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The game, run as a child process of the host.
class GameProcess {
 public:
  GameProcess() = default;
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Starts the program with these arguments (its name first) in the host's
  // environment; false when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments);
  // The exit status once the game has ended (128 + the signal when a signal
  // ended it); nothing while it runs.
  std::optional<int> Ended();
  // Ends a game that would not end by itself.
  void Kill();

 private:
  pid_t mPid = -1;
  std::optional<int> mStatus;
};
