/*
 * Keeps a game's progress in anonymous shared memory that forked children write and the watcher
 * reads. NoteLog's release store of mLogNamed pairs with Read's acquire load, so Read stats the
 * path only once it is fully written.
 */
#include "tests/support/game/GameProgress.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <new>

GameProgress::Shared GameProgress::MakeShared() {
  void* memory = mmap(nullptr, sizeof(GameProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  return Shared(new (memory) GameProgress());
}

void GameProgress::Unmap::operator()(GameProgress* progress) const {
  progress->~GameProgress();
  munmap(progress, sizeof(GameProgress));
}

void GameProgress::NoteLog(const std::string& path) {
  // A second name is dropped, as is a path of 4096 bytes or more, which leaves no room for the
  // ending zero.
  if (mLogNamed.load(std::memory_order_relaxed) || path.size() >= kPathSize) return;
  path.copy(mLogPath, path.size());
  mLogPath[path.size()] = '\0';
  mLogNamed.store(true, std::memory_order_release);
}

// The log's time of change moves with every line, also once the log has
// wrapped round and its size stays.
ProgressMark GameProgress::Read() const {
  ProgressMark mark;
  mark.turns = mTurns.load(std::memory_order_relaxed);
  struct stat log {};
  if (mLogNamed.load(std::memory_order_acquire) && stat(mLogPath, &log) == 0) {
    mark.logBytes = log.st_size;
    mark.logChangedNs = static_cast<int64_t>(log.st_mtim.tv_sec) * 1'000'000'000 + log.st_mtim.tv_nsec;
  }
  return mark;
}
