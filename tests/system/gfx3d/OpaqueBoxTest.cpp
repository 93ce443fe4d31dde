// The box outside which a picture's alpha is 0, as the bilinear path reads
// it to leave out the pixels of a turned sprite that nothing shows on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// The box and its diagonals worked out texel by texel.
OpaqueBox EveryTexel(const std::vector<uint32_t>& texels, int32_t stride, int32_t width, int32_t height,
                     uint32_t alphaOr) {
  OpaqueBox box;
  bool any = false;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (((texels[y * stride + x] | alphaOr) >> 24) == 0) continue;
      if (!any) box = {x, y, x, y, x + y, x + y, x - y, x - y};
      any = true;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      box.sumLow = std::min(box.sumLow, x + y), box.sumHigh = std::max(box.sumHigh, x + y);
      box.differenceLow = std::min(box.differenceLow, x - y), box.differenceHigh = std::max(box.differenceHigh, x - y);
    }
  }
  return box;
}

TEST(OpaqueBox, DiagonalsHoldEveryTexelWithAlphaAndNoMore) {
  // The least and the greatest x + y and x - y of the texels that show, as
  // the bilinear path cuts a turned sprite's corners with them: round,
  // diamond-shaped and striped pictures, wider than a run of sixteen texels
  // and narrower, and scattered texels, each shown or hidden by its alpha.
  struct Picture {
    const char* name;
    int32_t width, height;
    bool (*shows)(int32_t x, int32_t y);
  };
  const Picture pictures[] = {
      {"round", 48, 48, [](int32_t x, int32_t y) { return (x - 24) * (x - 24) + (y - 24) * (y - 24) < 22 * 22; }},
      {"diamond", 37, 21, [](int32_t x, int32_t y) { return std::abs(x - 18) + std::abs(y - 10) <= 9; }},
      {"falling stripe", 40, 33, [](int32_t x, int32_t y) { return std::abs(x - y - 5) <= 1; }},
      {"rising stripe", 19, 40, [](int32_t x, int32_t y) { return std::abs(x + y - 30) <= 2; }},
      {"scattered", 70, 9, [](int32_t x, int32_t y) { return (x * 7 + y * 13) % 23 == 0; }},
      {"the far corner", 33, 17, [](int32_t x, int32_t y) { return x == 32 && y == 16; }},
  };
  for (const Picture& picture : pictures) {
    for (const uint32_t alphaOr : {0u, 0xFF000000u}) {
      SCOPED_TRACE(testing::Message() << picture.name << (alphaOr ? ", without alpha" : ""));
      const int32_t stride = picture.width + 3;
      std::vector<uint32_t> texels(static_cast<size_t>(stride * picture.height), 0x00FFFFFFu);
      for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
          if (picture.shows(x, y)) texels[y * stride + x] = 0x01000000u;
        }
        for (int32_t x = picture.width; x < stride; ++x) texels[y * stride + x] = 0xFF000000u;
      }
      const OpaqueBox expected = EveryTexel(texels, stride, picture.width, picture.height, alphaOr);
      const OpaqueBox box = FindOpaqueBox(texels.data(), stride, picture.width, picture.height, alphaOr);
      EXPECT_EQ(box.left, expected.left);
      EXPECT_EQ(box.top, expected.top);
      EXPECT_EQ(box.right, expected.right);
      EXPECT_EQ(box.bottom, expected.bottom);
      EXPECT_EQ(box.sumLow, expected.sumLow);
      EXPECT_EQ(box.sumHigh, expected.sumHigh);
      EXPECT_EQ(box.differenceLow, expected.differenceLow);
      EXPECT_EQ(box.differenceHigh, expected.differenceHigh);
    }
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
