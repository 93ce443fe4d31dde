// Two triangles of a list that make an upright rectangle: which pairs are
// its halves, and that drawing a pair gives the bytes of its two triangles,
// whether or not it is drawn as one box.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "system/gfx/raster/FastSpanPaths.h"
#include "system/gfx/raster/RectangleHalves.h"
#include "tests/system/gfx3d/RasterKit.h"

namespace {

using namespace rasterkit;
using sys::gfx::Rasterizer;
using sys::gfx::TextureFilter;
using sys::gfx::TransformedVertex;
using Six = std::array<TransformedVertex, 6>;

// The corners of the rectangle from (2, 3) to (9.5, 7) as a triangle list
// takes them.
const TransformedVertex kTopLeft = Vertex(2, 3, 0, 0), kTopRight = Vertex(9.5f, 3, 1, 0),
                        kBottomLeft = Vertex(2, 7, 0, 1), kBottomRight = Vertex(9.5f, 7, 1, 1);

TEST(RectangleHalves, PairsSplitAlongADiagonalAreHalvesOfTheirRectangle) {
  struct Case {
    const char* name;
    Six vertices;
    bool halves;
    bool firstOnLeft = false;
  };
  const Case cases[] = {
      {"strip as drawn, diagonal rising", {kTopLeft, kTopRight, kBottomLeft, kTopRight, kBottomRight, kBottomLeft},
       true, true},
      {"diagonal falling", {kTopLeft, kTopRight, kBottomRight, kTopLeft, kBottomRight, kBottomLeft}, true, false},
      {"right half first", {kTopRight, kBottomRight, kBottomLeft, kTopLeft, kTopRight, kBottomLeft}, true, false},
      {"counter-clockwise", {kBottomLeft, kTopRight, kTopLeft, kBottomLeft, kBottomRight, kTopRight}, true, true},
      {"halves overlapping", {kTopLeft, kBottomRight, kBottomLeft, kTopRight, kBottomRight, kBottomLeft}, false},
      {"one triangle twice", {kTopLeft, kTopRight, kBottomLeft, kTopLeft, kTopRight, kBottomLeft}, false},
      {"a corner repeated", {kTopLeft, kTopRight, kTopRight, kTopRight, kBottomRight, kBottomLeft}, false},
      {"a corner off the rectangle",
       {kTopLeft, kTopRight, kBottomLeft, kTopRight, Vertex(9.5f, 7.5f), kBottomLeft}, false},
      {"turned", {Vertex(5, 0), Vertex(9, 4), Vertex(1, 4), Vertex(9, 4), Vertex(5, 8), Vertex(1, 4)}, false},
      {"no area", {kTopLeft, kTopRight, kTopLeft, kTopRight, kTopRight, kTopLeft}, false},
      {"not a number",
       {kTopLeft, kTopRight, Vertex(NAN, 7), kTopRight, kBottomRight, kBottomLeft}, false},
  };
  for (const Case& c : cases) {
    sys::gfx::RectangleHalves halves{};
    const bool found = sys::gfx::SplitsRectangle(c.vertices.data(), c.vertices.data() + 3, halves);
    EXPECT_EQ(found, c.halves) << c.name;
    if (!found || !c.halves) continue;
    EXPECT_EQ(halves.left, c.firstOnLeft ? c.vertices.data() : c.vertices.data() + 3) << c.name;
    const float expected[4][2] = {{2, 3}, {9.5f, 3}, {9.5f, 7}, {2, 7}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(halves.corners[k]->x, expected[k][0]) << c.name << " corner " << k;
      EXPECT_EQ(halves.corners[k]->y, expected[k][1]) << c.name << " corner " << k;
    }
  }
}

std::vector<Rasterizer::Path> Paths() {
  if (!sys::gfx::HasAvx2Paths()) return {Rasterizer::Path::Plain, Rasterizer::Path::Sse2};
  return {Rasterizer::Path::Plain, Rasterizer::Path::Sse2, Rasterizer::Path::Avx2};
}

const Texture& Picture() {
  static const Texture texture(16, 8, [](int32_t x, int32_t y) {
    return static_cast<uint32_t>((x * 37 + y * 11) % 256) << 24 | static_cast<uint32_t>(x * 13 + y * 90) << 8 |
           static_cast<uint32_t>(x * y * 7 + 3);
  });
  return texture;
}

// The pair drawn through DrawTrianglePair and as its two triangles, with
// `states` and the picture, give the same bytes on every path.
void ExpectSameAsTriangles(const Six& six, const sys::gfx::RenderStates& states, const sys::gfx::Rect& viewport,
                           const std::string& name) {
  for (const Rasterizer::Path path : Paths()) {
    Canvas pair(40, 24, sys::gfx::PixelLayout::A8R8G8B8, 0xFF203040),
        triangles(40, 24, sys::gfx::PixelLayout::A8R8G8B8, 0xFF203040);
    for (Canvas* canvas : {&pair, &triangles}) {
      auto rasterizer = RasterizerFor(*canvas, path);
      rasterizer.SetViewport(viewport);
      rasterizer.SetStates(states);
      rasterizer.SetTexture(&Picture().view);
      if (canvas == &pair) {
        rasterizer.DrawTrianglePair(six.data(), six.data() + 3);
      } else {
        rasterizer.DrawTriangle(six[0], six[1], six[2]);
        rasterizer.DrawTriangle(six[3], six[4], six[5]);
      }
    }
    EXPECT_EQ(pair.bytes, triangles.bytes) << name << " on path " << static_cast<int>(path);
    EXPECT_GT(pair.CountNot(0xFF203040), 0) << name;
  }
}

// A vertical strip as the wipe of a picture draws it: `count` strips of the
// picture over `width` x `height` pixels from (left, top), strip `i`.
Six Strip(float left, float top, float width, float height, int i, int count, uint32_t leftDiffuse = 0xFFFFFFFF,
          uint32_t rightDiffuse = 0xFFFFFFFF) {
  const float from = static_cast<float>(i) / static_cast<float>(count);
  const float to = static_cast<float>(i + 1) / static_cast<float>(count);
  const float x0 = left + static_cast<float>(i) * width / static_cast<float>(count);
  const float x1 = left + static_cast<float>(i + 1) * width / static_cast<float>(count);
  const TransformedVertex topLeft = Vertex(x0, top, from, 0, leftDiffuse);
  const TransformedVertex topRight = Vertex(x1, top, to, 0, rightDiffuse);
  const TransformedVertex bottomLeft = Vertex(x0, top + height, from, 1, leftDiffuse);
  const TransformedVertex bottomRight = Vertex(x1, top + height, to, 1, rightDiffuse);
  return {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft};
}

sys::gfx::RenderStates Filtered(TextureFilter filter) {
  sys::gfx::RenderStates states = States2d();
  states.stage.colourOp = sys::gfx::TextureOp::Modulate;
  states.stage.colourArg1 = sys::gfx::TextureArg::Texture;
  states.stage.colourArg2 = sys::gfx::TextureArg::Diffuse;
  states.stage.magFilter = states.stage.minFilter = filter;
  return states;
}

TEST(RectangleHalves, TrianglesMeetingAlongASideTellItsEnds) {
  // Any two triangles, upright or not, listed from any vertex: the side
  // they share is found by its ends' places, and pairs that meet at a
  // vertex alone, cover each other or repeat a vertex share none.
  const TransformedVertex a = Vertex(1, 1), b = Vertex(6, 2), c = Vertex(5, 7), d = Vertex(0.5f, 6);
  struct Case {
    const char* name;
    Six vertices;
    bool shares;
    int oneAlone = 0, otherAlone = 0;
  };
  const Case cases[] = {
      {"a fan's halves", {a, b, c, a, c, d}, true, 1, 2},
      {"listed from other vertices", {c, a, b, d, c, a}, true, 2, 0},
      {"the other diagonal", {a, b, d, b, c, d}, true, 0, 1},
      {"a shared side's ends at one place in each", {a, b, c, Vertex(1, 1, 0.5f, 0.5f), c, d}, true, 1, 2},
      {"meeting at a vertex alone", {a, b, c, c, d, Vertex(9, 9)}, false},
      {"one triangle twice", {a, b, c, b, c, a}, false},
      {"a vertex repeated", {a, a, c, a, c, d}, false},
      {"apart", {a, b, c, Vertex(10, 10), Vertex(12, 10), Vertex(11, 12)}, false},
  };
  for (const Case& c : cases) {
    const TransformedVertex* one[3] = {&c.vertices[0], &c.vertices[1], &c.vertices[2]};
    const TransformedVertex* other[3] = {&c.vertices[3], &c.vertices[4], &c.vertices[5]};
    sys::gfx::SharedSide side{};
    const bool shares = sys::gfx::ShareSide(one, other, side);
    EXPECT_EQ(shares, c.shares) << c.name;
    if (!shares || !c.shares) continue;
    EXPECT_EQ(side.oneAlone, c.oneAlone) << c.name;
    EXPECT_EQ(side.otherAlone, c.otherAlone) << c.name;
    // The side's ends are the first triangle's other two vertices.
    EXPECT_EQ(side.oneShared[0] + side.oneShared[1] + side.oneAlone, 3) << c.name;
  }
}

TEST(RasterTrianglePair, DrawsWhatItsTwoTrianglesDraw) {
  const sys::gfx::Rect whole{0, 0, 40, 24};
  const TransformedVertex a = Vertex(3.3f, 2.6f, 0.1f, 0.2f), b = Vertex(31.7f, 2.6f, 0.9f, 0.2f),
                          c = Vertex(31.7f, 19.4f, 0.9f, 0.8f), d = Vertex(3.3f, 19.4f, 0.1f, 0.8f);
  struct Case {
    const char* name;
    Six six;
    TextureFilter filter = TextureFilter::Linear;
    sys::gfx::Rect viewport = {0, 0, 40, 24};
  };
  const Case cases[] = {
      {"scaled, diagonal rising", {a, b, d, b, c, d}},
      {"scaled, diagonal falling", {a, b, c, a, c, d}},
      {"point filtered", {a, b, d, b, c, d}, TextureFilter::Point},
      {"at texture size", {Vertex(4, 5, 0, 0), Vertex(20, 5, 1, 0), Vertex(4, 13, 0, 1), Vertex(20, 5, 1, 0),
                           Vertex(20, 13, 1, 1), Vertex(4, 13, 0, 1)}},
      {"mirrored", {Vertex(3.3f, 2.6f, 1, 1), Vertex(31.7f, 2.6f, 0, 1), Vertex(3.3f, 19.4f, 1, 0),
                    Vertex(31.7f, 2.6f, 0, 1), Vertex(31.7f, 19.4f, 0, 0), Vertex(3.3f, 19.4f, 1, 0)}},
      {"clipped by the viewport", {a, b, d, b, c, d}, TextureFilter::Linear, {10, 5, 25, 14}},
      {"reaching past the target", {Vertex(-7.5f, -3, 0, 0), Vertex(52, -3, 1, 0), Vertex(-7.5f, 30, 0, 1),
                                    Vertex(52, -3, 1, 0), Vertex(52, 30, 1, 1), Vertex(-7.5f, 30, 0, 1)}},
      // Pairs the box must not draw: their halves differ from its rows.
      {"texture turned in the rectangle", {Vertex(3, 2, 0, 0), Vertex(31, 2, 1, 0.3f), Vertex(3, 19, 0, 1),
                                           Vertex(31, 2, 1, 0.3f), Vertex(31, 19, 1, 1.3f), Vertex(3, 19, 0, 1)}},
      {"halves mapping the texture apart", {a, b, d, Vertex(31.7f, 2.6f, 0.5f, 0.2f), Vertex(31.7f, 19.4f, 0.5f, 0.8f),
                                            Vertex(3.3f, 19.4f, 0.1f, 0.8f)}},
      {"halves overlapping", {a, c, d, b, c, d}},
      {"colours across the rectangle", Strip(3.3f, 2.6f, 28, 17, 0, 1, 0xFFFFFFFF, 0x30FFFFFF)},
      {"halves of two alphas", {Vertex(3, 2, 0, 0, 0x80FFFFFF), Vertex(31, 2, 1, 0, 0x80FFFFFF),
                                Vertex(3, 19, 0, 1, 0x80FFFFFF), Vertex(31, 2, 1, 0, 0x40FFFFFF),
                                Vertex(31, 19, 1, 1, 0x40FFFFFF), Vertex(3, 19, 0, 1, 0x40FFFFFF)}},
      {"perspective", {Vertex(3, 2, 0, 0, ~0u, 0, 1), Vertex(31, 2, 1, 0, ~0u, 0, 0.5f),
                       Vertex(3, 19, 0, 1, ~0u, 0, 1), Vertex(31, 2, 1, 0, ~0u, 0, 0.5f),
                       Vertex(31, 19, 1, 1, ~0u, 0, 0.5f), Vertex(3, 19, 0, 1, ~0u, 0, 1)}},
  };
  for (const Case& c : cases) ExpectSameAsTriangles(c.six, Filtered(c.filter), c.viewport, c.name);
  // Flat shading takes each half's first vertex's colours.
  sys::gfx::RenderStates flat = Filtered(TextureFilter::Linear);
  flat.shadeMode = sys::gfx::ShadeMode::Flat;
  Six flatHalves = {a, b, d, b, c, d};
  flatHalves[3].diffuse = 0x60FFFFFF;
  ExpectSameAsTriangles(flatHalves, flat, whole, "flat halves of two alphas");
}

TEST(RasterTrianglePair, StripsOfAWipeDrawWhatTheirTrianglesDraw) {
  // Strips whose corners and texel coordinates fall between the grid's
  // steps, at several scales, as a wipe cuts a picture.
  std::mt19937 random(101);
  std::uniform_real_distribution<float> at(-2.0f, 6.0f), size(4.0f, 34.0f);
  for (int round = 0; round < 60; ++round) {
    const float left = at(random), top = at(random), width = size(random), height = size(random) * 0.6f;
    // Strips at least a pixel and a half wide.
    const int count = std::uniform_int_distribution<int>(1, static_cast<int>(width / 1.5f))(random);
    const int i = std::uniform_int_distribution<int>(0, count - 1)(random);
    const auto filter = round % 3 == 0 ? TextureFilter::Point : TextureFilter::Linear;
    ExpectSameAsTriangles(Strip(left, top, width, height, i, count), Filtered(filter), {0, 0, 40, 24},
                          "strip " + std::to_string(round));
  }
}

TEST(RasterTrianglePair, AWipeAcrossAWidePictureDrawsWhatItsTrianglesDraw) {
  // A hundred strips of a picture drawn at twice its size, as a banner
  // wipes in: strips whose second halves sample the texels of their own
  // spans, some of them not quite as the box's rows would.
  const Texture picture(256, 64, [](int32_t x, int32_t y) {
    return 0xFF000000u | static_cast<uint32_t>(x * 7 + y * 3) << 16 | static_cast<uint32_t>(x ^ y) << 8 |
           static_cast<uint32_t>(x * y);
  });
  // Drawn whole, and in bands of a few rows each, as worker threads draw
  // a frame: each band decides for its own rows.
  for (const int32_t bandRows : {140, 9}) {
    for (const float left : {144.0f, 60.5f}) {
      for (const Rasterizer::Path path : Paths()) {
        Canvas pair(670, 140), triangles(670, 140);
        for (Canvas* canvas : {&pair, &triangles}) {
          auto rasterizer = RasterizerFor(*canvas, path);
          rasterizer.SetStates(Filtered(TextureFilter::Linear));
          rasterizer.SetTexture(&picture.view);
          for (int32_t top = 0; top < 140; top += bandRows) {
            rasterizer.SetViewport({0, top, 670, top + bandRows});
            for (int i = 0; i < 100; ++i) {
              const Six six = Strip(left, 6, 512, 128, i, 100);
              if (canvas == &pair) {
                rasterizer.DrawTrianglePair(six.data(), six.data() + 3);
              } else {
                rasterizer.DrawTriangle(six[0], six[1], six[2]);
                rasterizer.DrawTriangle(six[3], six[4], six[5]);
              }
            }
          }
        }
        EXPECT_EQ(pair.bytes, triangles.bytes)
            << "from " << left << " on path " << static_cast<int>(path) << " in bands of " << bandRows << " rows";
      }
    }
  }
}

}  // namespace
