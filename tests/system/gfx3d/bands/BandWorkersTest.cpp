// The band workers and the split of a target into bands.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>

#include "system/gfx/raster/BandWorkers.h"

namespace {

using namespace sys::gfx;

// The work of each band of a split, and its height.
struct Shares {
  uint64_t least = UINT64_MAX, most = 0;
  int32_t lowest = INT32_MAX, highest = 0;
};

Shares SharesOf(const std::vector<uint64_t>& work, int count) {
  const BandEdges edges = SplitRows(work, count);
  EXPECT_EQ(edges[0], 0);
  EXPECT_EQ(edges[static_cast<size_t>(count)], static_cast<int32_t>(work.size()));
  Shares shares;
  for (int band = 0; band < count; ++band) {
    const int32_t top = edges[static_cast<size_t>(band)], bottom = edges[static_cast<size_t>(band) + 1];
    EXPECT_LE(top, bottom) << "band " << band;
    uint64_t done = 0;
    for (int32_t row = top; row < bottom; ++row) done += work[static_cast<size_t>(row)];
    shares.least = std::min(shares.least, done);
    shares.most = std::max(shares.most, done);
    shares.lowest = std::min(shares.lowest, bottom - top);
    shares.highest = std::max(shares.highest, bottom - top);
  }
  return shares;
}

// Only when there are at least as many rows as bands are the heights compared, because with fewer
// rows some bands must be empty. For example, 13 rows of equal work in 4 bands give heights of 3
// and 4, which differ by 1.
TEST(SplitRowsTest, RowsOfEqualWorkGiveBandsThatDifferByAtMostARow) {
  for (const int32_t height : {0, 1, 2, 7, 13, 61, 600, 601}) {
    for (int count = 1; count <= kMaxBands; ++count) {
      SCOPED_TRACE(testing::Message() << count << " bands over " << height << " rows");
      const Shares shares = SharesOf(std::vector<uint64_t>(static_cast<size_t>(height), 3), count);
      if (height >= count) EXPECT_LE(shares.highest - shares.lowest, 1);
    }
  }
}

TEST(SplitRowsTest, BandsTakeEvenSharesOfWorkGatheredInAFewRows) {
  for (const int32_t height : {61, 600, 601}) {
    std::vector<uint64_t> work(static_cast<size_t>(height), 1);
    // Forty rows starting a third of the way down each carry 800 to 806 units, and every other row
    // carries 1. For 61 rows, that is rows 20 to 59.
    for (int32_t row = height / 3; row < height / 3 + 40; ++row) work[static_cast<size_t>(row)] = 800 + row % 7;
    const uint64_t total = std::accumulate(work.begin(), work.end(), uint64_t{0});
    for (int count = 1; count <= kMaxBands; ++count) {
      SCOPED_TRACE(testing::Message() << count << " bands over " << height << " rows");
      const Shares shares = SharesOf(work, count);
      // The heaviest band may go over an even share of the total by no more than one of the heavy
      // rows, and the heaviest row carries 806.
      EXPECT_LE(shares.most, total / static_cast<uint64_t>(count) + 806) << "no more than a row over its share";
    }
  }
}

TEST(WorkerCountTest, IsSetWithinOneToEightAndGoesBackToTheMachinesCount) {
  const int machine = WorkerCount();
  EXPECT_GE(machine, 1);
  EXPECT_LE(machine, kMaxWorkers);
  // A count above the limit is held to it, so 64 gives 8.
  for (const auto& [set, expected] : {std::pair{1, 1}, {3, 3}, {8, 8}, {64, 8}}) {
    SetWorkerCount(set);
    EXPECT_EQ(WorkerCount(), expected) << set;
  }
  // Zero goes back to the count read before any setting.
  SetWorkerCount(0);
  EXPECT_EQ(WorkerCount(), machine);
}

// Work handed out a piece at a time while a stream is open: each piece is
// taken once, by whichever thread comes first.
struct Pieces {
  // handedOut is how many pieces may be taken so far, and next is the first piece not yet taken.
  // callsAfterClose counts calls made once closed is set after Close.
  static constexpr int kCount = 400;
  std::atomic<int> handedOut{0};
  std::atomic<int> next{0};
  std::atomic<int> timesDone[kCount] = {};
  std::atomic<bool> closed{false};
  std::atomic<int> callsAfterClose{0};
  std::mutex mutex;
  std::set<std::thread::id> threads;

  // If the compare-exchange fails, it reloads piece, so the bound check is made again on the newer
  // value. Only the thread that moves next from piece to piece + 1 does that piece. A false return
  // means no piece is available right now.
  static bool TakeOne(void* context) {
    auto* pieces = static_cast<Pieces*>(context);
    if (pieces->closed.load()) pieces->callsAfterClose.fetch_add(1);
    int piece = pieces->next.load();
    do {
      if (piece >= pieces->handedOut.load()) return false;
    } while (!pieces->next.compare_exchange_weak(piece, piece + 1));
    pieces->timesDone[piece].fetch_add(1);
    // Many threads insert into the set, so the mutex guards it.
    std::lock_guard guard(pieces->mutex);
    pieces->threads.insert(std::this_thread::get_id());
    return true;
  }
  bool AllDone() const { return next.load() == kCount; }
};

// Hands the pieces out a few at a time, now and then after a pause long
// enough for the workers to rest, then does what is left itself.
void RunStream(BandWorkers& workers, int count, Pieces& pieces) {
  // If Open fails, the loop below still does every piece on the caller.
  const bool opened = workers.Open(count, Pieces::TakeOne, &pieces);
  EXPECT_TRUE(opened);
  for (int piece = 0; piece < Pieces::kCount; ++piece) {
    // Pieces are released one at a time, so workers often find none, return false, and must be
    // woken again.
    pieces.handedOut.store(piece + 1);
    if (piece % 50 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    if (piece % 7 == 0) workers.Nudge();
  }
  while (!pieces.AllDone()) Pieces::TakeOne(&pieces);
  // closed is set only after Close returns, so any later TakeOne call is counted as a worker
  // working for a closed stream.
  if (opened) workers.Close();
  pieces.closed.store(true);
}

// The counts change and repeat from run to run on the one shared instance, so a changed count must
// take effect between streams.
TEST(BandWorkersTest, DoesEveryPieceOnceOnTheCallerAndAtMostTheWorkersAskedUntilClosed) {
  for (const int workers : {1, 2, 5, 8, 3, 8, 1, 4}) {
    for (int run = 0; run < 5; ++run) {
      Pieces pieces;
      RunStream(BandWorkers::Shared(), workers, pieces);
      for (int piece = 0; piece < Pieces::kCount; ++piece) {
        ASSERT_EQ(pieces.timesDone[piece].load(), 1) << workers << " workers, piece " << piece;
      }
      // The caller is among the threads counted, so it takes one of the places asked for.
      EXPECT_LE(static_cast<int>(pieces.threads.size()), workers);
      if (workers == 1) EXPECT_EQ(pieces.threads, std::set{std::this_thread::get_id()});
      // This gives a late worker time to make its call before callsAfterClose is checked.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ(pieces.callsAfterClose.load(), 0) << "no worker works for a closed stream";
    }
  }
}

TEST(BandWorkersTest, ServesStreamsOfSeveralThreadsOneAtATime) {
  std::vector<std::unique_ptr<Pieces>> done;
  std::mutex doneMutex;
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 3; ++caller) {
    callers.emplace_back([&] {
      for (int run = 0; run < 10; ++run) {
        auto pieces = std::make_unique<Pieces>();
        RunStream(BandWorkers::Shared(), 4, *pieces);
        // done is shared by the three callers.
        std::lock_guard guard(doneMutex);
        done.push_back(std::move(pieces));
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  ASSERT_EQ(done.size(), 30u);
  for (const auto& pieces : done) {
    for (int piece = 0; piece < Pieces::kCount; ++piece) ASSERT_EQ(pieces->timesDone[piece].load(), 1);
  }
}

TEST(BandWorkersTest, AThreadWhoseStreamIsOpenIsRefusedASecond) {
  Pieces outer, inner;
  BandWorkers& workers = BandWorkers::Shared();
  // outer never hands out a piece, so its TakeOne always returns false.
  ASSERT_TRUE(workers.Open(4, Pieces::TakeOne, &outer));
  EXPECT_FALSE(workers.Open(4, Pieces::TakeOne, &inner));
  workers.Close();
  Pieces after;
  RunStream(workers, 4, after);
  EXPECT_EQ(after.next.load(), Pieces::kCount) << "the workers serve the next stream";
}

}  // namespace
