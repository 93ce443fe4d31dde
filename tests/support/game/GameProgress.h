#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// Where a game stands in its progress, as seen from outside: the turns its
// loop and its script have taken, and the size and time of change of its log.
// Equal marks read a while apart mean the game did nothing in between.
struct ProgressMark {
  uint64_t turns = 0;
  int64_t logBytes = -1;
  int64_t logChangedNs = -1;

  bool operator==(const ProgressMark&) const = default;
};

// The signs of a game's progress, kept in memory that the game's child
// process shares with the process that watches it for a hang: the child
// counts the turns and names its log, the watcher reads them.
class GameProgress {
 public:
  struct Unmap {
    void operator()(GameProgress* progress) const;
  };
  using Shared = std::unique_ptr<GameProgress, Unmap>;
  // Shared with the children forked after it is made; null when no memory
  // can be shared.
  static Shared MakeShared();

  // In the game's process.
  void CountTurn() { mTurns.fetch_add(1, std::memory_order_relaxed); }
  // The log's path, once, before its first turn.
  void NoteLog(const std::string& path);

  // In the watcher's process.
  ProgressMark Read() const;

 private:
  GameProgress() = default;

  static constexpr size_t kPathSize = 4096;
  std::atomic<uint64_t> mTurns{0};
  std::atomic<bool> mLogNamed{false};
  char mLogPath[kPathSize] = "";
};
