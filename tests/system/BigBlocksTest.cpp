#include "system/os/BigBlocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr size_t kBlockBytes = 1 << 20;

struct FreeBlock {
  void operator()(unsigned char* block) const { std::free(block); }
};
using Block = std::unique_ptr<unsigned char[], FreeBlock>;

Block ZeroedBlock() { return Block(static_cast<unsigned char*>(std::calloc(kBlockBytes, 1))); }

// A byte pattern that differs from offset to offset within each page.
unsigned char StampAt(size_t offset) { return static_cast<unsigned char>(offset % 251 + 1); }

// Readying pages, whole or in part, never changes what the block holds:
// what was written stays, what was never written reads as zero.
TEST(BigBlocks, ReadiedPagesKeepWhatTheBlockHolds) {
  struct Case {
    size_t from;
    size_t count;
  };
  const Case cases[] = {{0, 0}, {0, kBlockBytes}, {1, 4095}, {4095, 2}, {12345, 300000}, {kBlockBytes - 1, 1}};
  for (const Case& each : cases) {
    Block block = ZeroedBlock();
    ASSERT_NE(block, nullptr);
    for (size_t offset = 0; offset < kBlockBytes / 2; offset += 997) block[offset] = StampAt(offset);
    sys::ReadyPagesForWriting(block.get() + each.from, each.count);
    for (size_t offset = 0; offset < kBlockBytes; offset += 997) {
      const unsigned char expected = offset < kBlockBytes / 2 ? StampAt(offset) : 0;
      ASSERT_EQ(block[offset], expected) << "readied " << each.count << " bytes from " << each.from << ", at " << offset;
    }
    EXPECT_EQ(block[kBlockBytes - 1], 0);
  }
}

}  // namespace
