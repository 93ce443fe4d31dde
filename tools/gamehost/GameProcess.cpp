/*
 * Starts the game with posix_spawn and reaps it with waitpid; Ended polls without blocking and
 * keeps the status once seen, so later calls repeat it, and Kill and the destructor end a child
 * whose end was not yet seen.
 */
#include "tools/gamehost/GameProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

GameProcess::~GameProcess() {
  if (mPid > 0 && !mStatus) Kill();
}

bool GameProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return posix_spawn(&mPid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

std::optional<int> GameProcess::Ended() {
  if (mStatus || mPid <= 0) return mStatus;
  int status = 0;
  if (waitpid(mPid, &status, WNOHANG) != mPid) return std::nullopt;
  // A child ended by SIGKILL gives 128 + 9 = 137.
  mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return mStatus;
}

void GameProcess::Kill() {
  if (mPid <= 0 || Ended()) return;
  kill(mPid, SIGKILL);
  int status = 0;
  waitpid(mPid, &status, 0);
  mStatus = 128 + SIGKILL;
}
