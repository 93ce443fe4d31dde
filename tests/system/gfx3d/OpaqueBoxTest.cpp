// The box outside which a picture's alpha is 0, as the bilinear path reads
// it to leave out the pixels of a turned sprite that nothing shows on.
#include <gtest/gtest.h>

#include <vector>

#include "system/gfx/raster/OpaqueBox.h"

namespace {

using sys::gfx::FindOpaqueBox;
using sys::gfx::OpaqueBox;

struct BoxCase {
  const char* name;
  std::vector<std::pair<int32_t, int32_t>> shown;  // texels with alpha, all others 0
  uint32_t alphaOr;
  OpaqueBox expected;
};

TEST(OpaqueBox, IsTheSmallestBoxHoldingEveryTexelWithAlpha) {
  // 37 x 5 texels in rows 40 apart, so that rows are read both many and
  // few texels at a time; the texels past a row's width show, and must not
  // count.
  constexpr int32_t kWidth = 37, kHeight = 5, kStride = 40;
  const BoxCase cases[] = {
      {"nothing shows", {}, 0, {0, 0, -1, -1}},
      {"one texel", {{4, 2}}, 0, {4, 2, 4, 2}},
      {"one texel far along its row", {{33, 3}}, 0, {33, 3, 33, 3}},
      {"the corners", {{0, 0}, {36, 4}}, 0, {0, 0, 36, 4}},
      {"a ring's ends on different rows", {{2, 1}, {27, 3}, {15, 2}}, 0, {2, 1, 27, 3}},
      {"a side reached only by a later row", {{13, 0}, {20, 1}, {1, 4}}, 0, {1, 0, 20, 4}},
      {"texels without alpha all show", {}, 0xFF000000u, {0, 0, 36, 4}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> texels(kStride * kHeight, 0x00FFFFFFu);
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = kWidth; x < kStride; ++x) texels[y * kStride + x] = 0xFF000000u;
    }
    for (const auto& [x, y] : c.shown) texels[y * kStride + x] = 0x01000000u;
    const OpaqueBox box = FindOpaqueBox(texels.data(), kStride, kWidth, kHeight, c.alphaOr);
    EXPECT_EQ(box.IsEmpty(), c.expected.IsEmpty());
    if (c.expected.IsEmpty()) continue;
    EXPECT_EQ(box.left, c.expected.left);
    EXPECT_EQ(box.top, c.expected.top);
    EXPECT_EQ(box.right, c.expected.right);
    EXPECT_EQ(box.bottom, c.expected.bottom);
  }
}

// Where every texel shows, the box is the whole picture without reading
// it: a backdrop's rows that only pad it to a power of two are never touched,
// so their pages are never brought in. Any read here would fault.
TEST(OpaqueBox, TexelsThatAllShowAreNotRead) {
  const OpaqueBox box = FindOpaqueBox(nullptr, 1024, 800, 600, 0xFF000000u);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 799);
  EXPECT_EQ(box.bottom, 599);
}

}  // namespace
