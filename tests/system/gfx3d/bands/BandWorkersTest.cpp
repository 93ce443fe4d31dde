// The band workers and the split of a target into bands.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <cstdint>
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
    for (int32_t row = height / 3; row < height / 3 + 40; ++row) work[static_cast<size_t>(row)] = 800 + row % 7;
    const uint64_t total = std::accumulate(work.begin(), work.end(), uint64_t{0});
    for (int count = 1; count <= kMaxBands; ++count) {
      SCOPED_TRACE(testing::Message() << count << " bands over " << height << " rows");
      const Shares shares = SharesOf(work, count);
      EXPECT_LE(shares.most, total / static_cast<uint64_t>(count) + 806) << "no more than a row over its share";
    }
  }
}

TEST(WorkerCountTest, IsSetWithinOneToEightAndGoesBackToTheMachinesCount) {
  const int machine = WorkerCount();
  EXPECT_GE(machine, 1);
  EXPECT_LE(machine, kMaxWorkers);
  for (const auto& [set, expected] : {std::pair{1, 1}, {3, 3}, {8, 8}, {64, 8}}) {
    SetWorkerCount(set);
    EXPECT_EQ(WorkerCount(), expected) << set;
  }
  SetWorkerCount(0);
  EXPECT_EQ(WorkerCount(), machine);
}

// What one run saw: how often each band was drawn, and on which threads.
struct Calls {
  std::atomic<int> perBand[kMaxBands] = {};
  std::mutex mutex;
  std::set<std::thread::id> threads;

  static void Note(void* context, int band) {
    auto* calls = static_cast<Calls*>(context);
    calls->perBand[band].fetch_add(1);
    std::lock_guard guard(calls->mutex);
    calls->threads.insert(std::this_thread::get_id());
  }
};

TEST(BandWorkersTest, DrawsEveryBandOnceOnTheCallerAndAtMostTheWorkersAsked) {
  for (const int workers : {1, 2, 5, 8, 3, 8, 1, 4}) {
    const int bands = BandsFor(workers);
    for (int run = 0; run < 50; ++run) {
      Calls calls;
      BandWorkers::Shared().Run(workers, bands, Calls::Note, &calls);
      for (int band = 0; band < kMaxBands; ++band) {
        ASSERT_EQ(calls.perBand[band].load(), band < bands ? 1 : 0) << workers << " workers, band " << band;
      }
      EXPECT_LE(static_cast<int>(calls.threads.size()), workers);
      if (workers == 1) EXPECT_EQ(calls.threads, std::set{std::this_thread::get_id()});
    }
  }
}

TEST(BandWorkersTest, ServesCallersOnSeveralThreadsOneAtATime) {
  std::atomic<int> total{0};
  auto count = [](void* context, int) { static_cast<std::atomic<int>*>(context)->fetch_add(1); };
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 3; ++caller) {
    callers.emplace_back([&] {
      for (int run = 0; run < 100; ++run) BandWorkers::Shared().Run(4, BandsFor(4), count, &total);
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(total.load(), 3 * 100 * BandsFor(4));
}

}  // namespace
