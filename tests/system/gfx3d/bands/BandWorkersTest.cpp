// The band workers and the split of a target into bands.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "system/gfx/raster/BandWorkers.h"

namespace {

using namespace sys::gfx;

TEST(BandRowsTest, BandsFollowEachOtherAndDifferByAtMostARow) {
  for (const int32_t height : {0, 1, 2, 7, 13, 61, 600, 601}) {
    for (int count = 1; count <= BandWorkers::kMaxBands; ++count) {
      SCOPED_TRACE(testing::Message() << count << " bands over " << height << " rows");
      int32_t next = 0, least = height, most = 0;
      for (int band = 0; band < count; ++band) {
        const Rect rows = BandRows(band, count, 97, height);
        EXPECT_EQ(rows.left, 0);
        EXPECT_EQ(rows.right, 97);
        EXPECT_EQ(rows.top, next);
        EXPECT_GE(rows.bottom, rows.top);
        least = std::min(least, rows.Height());
        most = std::max(most, rows.Height());
        next = rows.bottom;
      }
      EXPECT_EQ(next, height);
      EXPECT_LE(most - least, 1);
    }
  }
}

TEST(BandCountTest, IsSetWithinOneToEightAndGoesBackToTheMachinesCount) {
  const int machine = BandCount();
  EXPECT_GE(machine, 1);
  EXPECT_LE(machine, BandWorkers::kMaxBands);
  for (const auto& [set, expected] : {std::pair{1, 1}, {3, 3}, {8, 8}, {64, 8}}) {
    SetBandCount(set);
    EXPECT_EQ(BandCount(), expected) << set;
  }
  SetBandCount(0);
  EXPECT_EQ(BandCount(), machine);
}

// What one run saw: the bands called and the threads they ran on.
struct Calls {
  std::atomic<int> perBand[BandWorkers::kMaxBands] = {};
  std::thread::id threads[BandWorkers::kMaxBands];

  static void Note(void* context, int band) {
    auto* calls = static_cast<Calls*>(context);
    calls->threads[band] = std::this_thread::get_id();
    calls->perBand[band].fetch_add(1);
  }
};

TEST(BandWorkersTest, RunsEveryBandOnceBandZeroOnTheCallerTheOthersOnThreadsOfTheirOwn) {
  for (const int count : {1, 2, 5, 8, 3, 8, 1, 4}) {
    for (int run = 0; run < 50; ++run) {
      Calls calls;
      BandWorkers::Shared().Run(count, Calls::Note, &calls);
      std::set<std::thread::id> threads;
      for (int band = 0; band < BandWorkers::kMaxBands; ++band) {
        ASSERT_EQ(calls.perBand[band].load(), band < count ? 1 : 0) << count << " bands, band " << band;
        if (band < count) threads.insert(calls.threads[band]);
      }
      EXPECT_EQ(calls.threads[0], std::this_thread::get_id());
      EXPECT_EQ(static_cast<int>(threads.size()), count);
    }
  }
}

TEST(BandWorkersTest, ServesCallersOnSeveralThreadsOneAtATime) {
  std::atomic<int> total{0};
  auto count = [](void* context, int) { static_cast<std::atomic<int>*>(context)->fetch_add(1); };
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 3; ++caller) {
    callers.emplace_back([&] {
      for (int run = 0; run < 100; ++run) BandWorkers::Shared().Run(4, count, &total);
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(total.load(), 3 * 100 * 4);
}

}  // namespace
