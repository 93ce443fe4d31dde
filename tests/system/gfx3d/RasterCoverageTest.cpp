// Which pixels a triangle covers: centres inside, the top-left rule on
// edges, and the viewport and target as hard limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "system/gfx/raster/ConvexOutline.h"
#include "tests/system/gfx3d/RasterKit.h"

namespace {

using namespace rasterkit;
using sys::gfx::TransformedVertex;

// Adding 1 into the blue channel counts how often each pixel was drawn.
sys::gfx::RenderStates CountingStates() {
  // Each draw writes the texture factor 0x00000001 through One/One blending, which adds it to what
  // the pixel already holds. The blue byte therefore counts draws, and the alpha byte stays 0 on a
  // zero canvas.
  sys::gfx::RenderStates states;
  states.textureFactor = 0x00000001;
  states.stage.colourOp = states.stage.alphaOp = sys::gfx::TextureOp::SelectArg1;
  states.stage.colourArg1 = states.stage.alphaArg1 = sys::gfx::TextureArg::Factor;
  states.blendEnable = true;
  states.sourceBlend = sys::gfx::BlendFactor::One;
  states.destinationBlend = sys::gfx::BlendFactor::One;
  return states;
}

// The value of a zero pixel after exactly one draw with CountingStates.
constexpr uint32_t kOne = 0x00000001;

// +1 inside a clockwise convex outline, -1 outside, 0 on it.
int Side(const std::vector<TransformedVertex>& outline, double x, double y) {
  // A point is inside a clockwise outline when every edge's cross product is positive. Any
  // negative edge returns -1 at once, and a zero keeps looking for a negative before giving 0. For
  // the quad from (1.5, 1.5), the top edge to (12.5, 1.5) gives 11 * (5 - 1.5) = 38.5 at (5, 5).
  int side = 1;
  for (size_t k = 0; k < outline.size(); ++k) {
    const TransformedVertex& a = outline[k];
    const TransformedVertex& b = outline[(k + 1) % outline.size()];
    const double cross = (double{b.x} - a.x) * (y - a.y) - (double{b.y} - a.y) * (x - a.x);
    if (cross < 0) return -1;
    if (cross == 0) side = 0;
  }
  return side;
}

TEST(RasterCoverage, TrianglesSharingEdgesDrawEveryCoveredPixelOnce) {
  struct Mesh {
    const char* name;
    std::vector<TransformedVertex> fan;
    std::vector<TransformedVertex> outline;  // clockwise on the screen
  };
  const std::vector<TransformedVertex> quad = {Vertex(1.5f, 1.5f), Vertex(12.5f, 1.5f), Vertex(12.5f, 9.5f),
                                               Vertex(1.5f, 9.5f)};
  const std::vector<TransformedVertex> rotated = {Vertex(8, 0.3f), Vertex(15.2f, 7.9f), Vertex(7.6f, 15.1f),
                                                  Vertex(0.4f, 8.2f)};
  const std::vector<TransformedVertex> ring = {Vertex(1, 1),       Vertex(8, 0.5f),        Vertex(14.5f, 1),
                                               Vertex(15, 8),      Vertex(14, 15),         Vertex(8, 15.5f),
                                               Vertex(1.25f, 14.75f), Vertex(0.5f, 8)};
  // A fan round (8, 8) through every ring corner, closed by repeating the first corner, makes
  // eight thin triangles whose shared inner edges must not draw a centre twice.
  std::vector<TransformedVertex> slivers = {Vertex(8, 8)};
  slivers.insert(slivers.end(), ring.begin(), ring.end());
  slivers.push_back(ring.front());
  const std::vector<Mesh> meshes = {
      {"axis quad off centres", quad, quad},
      {"rotated quad", rotated, rotated},
      {"fan of slivers round a centre", slivers, ring},
  };
  for (const Mesh& mesh : meshes) {
    SCOPED_TRACE(mesh.name);
    Canvas canvas(16, 16, sys::gfx::PixelLayout::A8R8G8B8, 0);
    auto rasterizer = RasterizerFor(canvas);
    rasterizer.SetStates(CountingStates());
    // Triangles fan out from the first vertex: n vertices give n - 2 triangles, so each quad draws
    // two.
    for (size_t k = 1; k + 1 < mesh.fan.size(); ++k) {
      rasterizer.DrawTriangle(mesh.fan[0], mesh.fan[k], mesh.fan[k + 1]);
    }
    // Centres strictly inside the outline must be drawn exactly once and those outside never.
    // Centres on the outline are left to the edge rule, but may not be drawn twice.
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        const int side = Side(mesh.outline, x, y);
        if (side > 0) {
          EXPECT_EQ(canvas.At(x, y), kOne) << x << ", " << y;
        } else if (side < 0) {
          EXPECT_EQ(canvas.At(x, y), 0u) << x << ", " << y;
        } else {
          EXPECT_LE(canvas.At(x, y), kOne) << x << ", " << y;
        }
      }
    }
  }
}

TEST(RasterCoverage, QuadsDrawWhatTheirTwoTrianglesDraw) {
  // Every texel has alpha 0x80 and a distinct low byte x * 30 + y + 1, at most 218, so a sample
  // taken from the wrong texel changes the bytes.
  const Texture texture(8, 8, [](int32_t x, int32_t y) { return 0x80000000u | static_cast<uint32_t>(x * 30 + y + 1); });
  struct Case {
    const char* name;
    TransformedVertex a, b, c, d;
  };
  const Case cases[] = {
      {"axis-aligned", Vertex(1.5f, 2.5f, 0, 0), Vertex(13.5f, 2.5f, 1, 0), Vertex(13.5f, 9.5f, 1, 1),
       Vertex(1.5f, 9.5f, 0, 1)},
      {"rotated", Vertex(8, 0.3f, 0, 0), Vertex(15.2f, 7.9f, 1, 0), Vertex(7.6f, 15.1f, 1, 1), Vertex(0.4f, 8.2f, 0, 1)},
      {"perspective", Vertex(1, 1, 0, 0, ~0u, 0, 1), Vertex(15, 3, 1, 0, ~0u, 0, 0.25f),
       Vertex(15, 12, 1, 1, ~0u, 0, 0.25f), Vertex(1, 14, 0, 1, ~0u, 0, 1)},
      {"colours off one plane", Vertex(1, 1, 0, 0, 0xFF0000FF), Vertex(15, 1, 1, 0, 0xFF00FF00),
       Vertex(15, 15, 1, 1, 0xFF0000FF), Vertex(1, 15, 0, 1, 0xFF00FF00)},
      {"not convex", Vertex(1, 1), Vertex(15, 1), Vertex(4, 4), Vertex(1, 15)},
      {"counter-clockwise", Vertex(1.5f, 9.5f, 0, 1), Vertex(13.5f, 9.5f, 1, 1), Vertex(13.5f, 2.5f, 1, 0),
       Vertex(1.5f, 2.5f, 0, 0)},
  };
  for (const Case& c : cases) {
    Canvas quad(16, 16, sys::gfx::PixelLayout::A8R8G8B8, 0), triangles(16, 16, sys::gfx::PixelLayout::A8R8G8B8, 0);
    for (Canvas* canvas : {&quad, &triangles}) {
      auto rasterizer = RasterizerFor(*canvas);
      auto states = CountingStates();
      // Colour modulates the texture by the diffuse colour, so both texture sampling and colour
      // interpolation reach the compared bytes; alpha stays the factor's.
      states.stage.colourOp = sys::gfx::TextureOp::Modulate;
      states.stage.colourArg1 = sys::gfx::TextureArg::Texture;
      states.stage.colourArg2 = sys::gfx::TextureArg::Diffuse;
      rasterizer.SetStates(states);
      rasterizer.SetTexture(&texture.view);
      if (canvas == &quad) {
        // This is the only difference between the canvases: one DrawQuad against the triangles a b
        // c and a c d, which must give identical bytes even for the not-convex and
        // counter-clockwise corners.
        rasterizer.DrawQuad(c.a, c.b, c.c, c.d);
      } else {
        rasterizer.DrawTriangle(c.a, c.b, c.c);
        rasterizer.DrawTriangle(c.a, c.c, c.d);
      }
    }
    EXPECT_EQ(quad.bytes, triangles.bytes) << c.name;
    // Something must be drawn, or two blank canvases would match.
    EXPECT_GT(quad.CountNot(0), 0) << c.name;
  }
}

// Every pixel of `area` drawn once, none outside.
void ExpectDrawnOnceIn(const Canvas& canvas, const sys::gfx::Rect& area) {
  for (int32_t y = 0; y < canvas.view.height; ++y) {
    for (int32_t x = 0; x < canvas.view.width; ++x) {
      EXPECT_EQ(canvas.At(x, y), area.Contains(x, y) ? kOne : 0u) << x << ", " << y;
    }
  }
}

TEST(RasterCoverage, QuadOnPixelCentresTakesItsTopAndLeftEdgesOnly) {
  Canvas canvas(16, 16, sys::gfx::PixelLayout::A8R8G8B8, 0);
  auto rasterizer = RasterizerFor(canvas);
  rasterizer.SetStates(CountingStates());
  // Corners on centres 2, 3, 12 and 9 put centres on every edge. Columns 2 to 11 and rows 3 to 8
  // are drawn; the right column 12 and the bottom row 9 are not.
  DrawQuad(rasterizer, 2, 3, 12, 9);
  ExpectDrawnOnceIn(canvas, {2, 3, 12, 9});
}

TEST(RasterCoverage, NeighbouringQuadsTileWithoutGapOrOverlap) {
  Canvas canvas(24, 24, sys::gfx::PixelLayout::A8R8G8B8, 0);
  auto rasterizer = RasterizerFor(canvas);
  rasterizer.SetStates(CountingStates());
  // Six cuts make five by five quads tiling 0.5 to 23.5. Cut 7.0 lies on centres, whose column and
  // row go to the quad on the right or below, so centres 1 to 23 are each drawn once.
  const float cuts[] = {0.5f, 3.25f, 7.0f, 11.75f, 16.4f, 23.5f};
  for (int row = 0; row + 1 < 6; ++row) {
    for (int column = 0; column + 1 < 6; ++column) {
      DrawQuad(rasterizer, cuts[column], cuts[row], cuts[column + 1], cuts[row + 1]);
    }
  }
  ExpectDrawnOnceIn(canvas, {1, 1, 24, 24});
}

TEST(RasterCoverage, SlantedSharedEdgeSplitsItsCentresBetweenTheTwoSides) {
  // The diagonal from (0, 0) to (16, 8) passes through the centres (2k, k).
  Canvas canvas(16, 8, sys::gfx::PixelLayout::A8R8G8B8, 0);
  auto rasterizer = RasterizerFor(canvas);
  rasterizer.SetStates(CountingStates());
  // The outer edges lie on x = 0 and y = 0, which the rule takes, and on 16 and 8, past the last
  // centres, so each of the 128 pixels is drawn exactly once.
  rasterizer.DrawTriangle(Vertex(0, 0), Vertex(16, 0), Vertex(16, 8));
  rasterizer.DrawTriangle(Vertex(0, 0), Vertex(16, 8), Vertex(0, 8));
  EXPECT_EQ(canvas.CountNot(kOne), 0);
}

// A picture of how often each pixel is drawn, '.' for never, by rows.
template <typename Count>
std::string Picture(int32_t width, int32_t height, Count count) {
  // Counts from 1 to 9 print as digits, so two pictures compare as strings and a failure shows
  // where they differ.
  std::string picture;
  picture.reserve(static_cast<size_t>(width + 1) * height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int n = count(x, y);
      picture += n == 0 ? '.' : static_cast<char>('0' + n);
    }
    picture += '\n';
  }
  return picture;
}

std::string Counts(const Canvas& canvas) {
  // The blue byte holds the count, since CountingStates adds 1 there on each draw.
  return Picture(canvas.view.width, canvas.view.height,
                 [&](int32_t x, int32_t y) { return static_cast<int>(canvas.At(x, y) & 0xFF); });
}

constexpr int32_t kSide = 64;

// A kSide x kSide target that counts what each drawing draws.
class CountingTarget {
 public:
  // mCanvas is declared before mRasterizer, so it is built first and RasterizerFor receives a
  // finished canvas.
  CountingTarget() : mCanvas(kSide, kSide, sys::gfx::PixelLayout::A8R8G8B8, 0), mRasterizer(RasterizerFor(mCanvas)) {
    mRasterizer.SetStates(CountingStates());
  }

  template <typename Draw>
  std::string CountsOf(Draw draw) {
    // Clearing before each drawing makes the counts that drawing's alone, while the rasterizer and
    // its states are reused.
    mCanvas.Fill(0);
    draw(mRasterizer);
    return Counts(mCanvas);
  }

 private:
  Canvas mCanvas;
  sys::gfx::Rasterizer mRasterizer;
};

// Random corners on a grid of `step` grid steps, within a side's length of a
// square target, so that long edges cross it and corners fall on both sides
// of its edges.
class GridCorners {
 public:
  GridCorners(int64_t step, uint32_t seed) : mStep(step), mRandom(seed) {}
  GridPoint Next() { return {Coordinate(), Coordinate()}; }

 private:
  int64_t Coordinate() {
    // Both bounds are in grid steps: coordinates start one side before the target and span three
    // sides. On the integer grid, where step is kGridSteps, span is 192 and a coordinate is a
    // whole pixel from -64 to 127.
    const int64_t low = -kSide * kGridSteps, span = 3 * kSide * kGridSteps / mStep;
    return low + mStep * static_cast<int64_t>(mRandom() % span);
  }

  int64_t mStep;
  std::mt19937 mRandom;
};

std::string Describe(std::initializer_list<GridPoint> corners) {
  std::string text;
  for (const GridPoint& p : corners) {
    // Each corner prints as a fraction over kGridSteps, so a failing triangle can be rebuilt
    // exactly.
    text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")/" + std::to_string(kGridSteps) + " ";
  }
  return text;
}

struct Grid {
  const char* name;
  int64_t step;  // in grid steps
};

// Pixel centres on the integer grid lie on many edges and at corners; the
// fine grid is the finest the corners snap to.
constexpr Grid kGrids[] = {{"integer grid", kGridSteps}, {"half-pixel grid", kGridSteps / 2}, {"fine grid", 1}};

int64_t Turn(const GridPoint& a, const GridPoint& b, const GridPoint& c) {
  // This is twice the signed area of a b c: 0 when the three lie on one line, with its sign
  // telling which side of a b the point c lies on.
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(RasterCoverage, RandomTrianglesCoverTheCentresTheTopLeftRuleGivesExactly) {
  for (const Grid& grid : kGrids) {
    SCOPED_TRACE(grid.name);
    // A fixed seed gives the same 600 triangles on every run.
    GridCorners corners(grid.step, 59);
    CountingTarget target;
    for (int n = 0; n < 600; ++n) {
      const GridPoint a = corners.Next(), b = corners.Next(), c = corners.Next();
      // The reference is the coverage from Covers on the exact grid corners, and the rasterizer
      // must match it for both windings.
      const std::string expected = Picture(kSide, kSide, [&](int32_t x, int32_t y) { return Covers(a, b, c, x, y); });
      bool wrong = false;
      for (const bool reversed : {false, true}) {
        const std::string drawn = target.CountsOf([&](sys::gfx::Rasterizer& rasterizer) {
          rasterizer.DrawTriangle(Vertex(a), Vertex(reversed ? c : b), Vertex(reversed ? b : c));
        });
        EXPECT_EQ(drawn, expected) << Describe({a, b, c}) << (reversed ? "reversed" : "");
        wrong = wrong || drawn != expected;
      }
      // Only the first wrong triangle of each grid is reported, which keeps the failure output
      // short.
      if (wrong) break;
    }
  }
}

TEST(RasterCoverage, RandomTrianglesSharingAnEdgeDrawEachPixelOfTheirUnionOnce) {
  for (const Grid& grid : kGrids) {
    SCOPED_TRACE(grid.name);
    GridCorners corners(grid.step, 1959);
    CountingTarget target;
    for (int n = 0; n < 600; ++n) {
      // a b is the shared edge; c and d lie on either side of it.
      GridPoint a, b, c, d;
      do {
        a = corners.Next(), b = corners.Next(), c = corners.Next(), d = corners.Next();
      } while (Turn(a, b, c) == 0 || (Turn(a, b, c) > 0) == (Turn(a, b, d) >= 0));
      const std::string expected = Picture(kSide, kSide, [&](int32_t x, int32_t y) {
        return int{Covers(a, c, b, x, y)} + int{Covers(a, b, d, x, y)};
      });
      // The two reference triangles never share a centre, so any 2 in a drawing marks a difference
      // from the reference.
      ASSERT_EQ(expected.find('2'), std::string::npos) << "the rule itself gives a centre twice";
      bool wrong = false;
      for (const bool asQuad : {false, true}) {
        const std::string drawn = target.CountsOf([&](sys::gfx::Rasterizer& rasterizer) {
          if (asQuad) {
            // As a quad, a c b d splits into a c b and a b d, the same pair the other branch
            // draws.
            rasterizer.DrawQuad(Vertex(a), Vertex(c), Vertex(b), Vertex(d));
          } else {
            rasterizer.DrawTriangle(Vertex(a), Vertex(c), Vertex(b));
            rasterizer.DrawTriangle(Vertex(a), Vertex(b), Vertex(d));
          }
        });
        EXPECT_EQ(drawn, expected) << Describe({a, b, c, d}) << (asQuad ? "as a quad" : "as triangles");
        wrong = wrong || drawn != expected;
      }
      if (wrong) break;
    }
  }
}

TEST(RasterCoverage, ShapesReachingFarPastTheTargetStillShareTheirEdges) {
  // Two triangles sharing the edge p q, which crosses the target, with the
  // far corners r and s on either side of it.
  struct Case {
    const char* name;
    TransformedVertex p, q, r, s;
  };
  // The far corners on either side cover the whole 16 by 16 target, so every pixel must be drawn
  // exactly once. Coordinates near 1e38 square past the float range.
  const Case cases[] = {
      {"millions of pixels out", Vertex(8 - 4e6f, 8 - 5e6f), Vertex(8 + 4e6f, 8 + 5e6f), Vertex(6e6f, -6e6f),
       Vertex(-6e6f, 7e6f)},
      {"near the float's limit", Vertex(-1e38f, -1.25e38f), Vertex(1e38f, 1.25e38f), Vertex(3e38f, -3e38f),
       Vertex(-3e38f, 3e38f)},
      {"one corner far, the edge short", Vertex(3.3f, -0.7f), Vertex(12.1f, 16.6f), Vertex(9e6f, 2.5f),
       Vertex(-9e6f, 8.25f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(16, 16, sys::gfx::PixelLayout::A8R8G8B8, 0);
    auto rasterizer = RasterizerFor(canvas);
    rasterizer.SetStates(CountingStates());
    rasterizer.DrawTriangle(c.p, c.r, c.q);
    rasterizer.DrawTriangle(c.p, c.q, c.s);
    EXPECT_EQ(canvas.CountNot(kOne), 0) << Counts(canvas);
  }
}

TEST(RasterCoverage, NothingIsDrawnOutsideTheViewport) {
  struct Case {
    const char* name;
    float left, top, right, bottom;
  };
  const Case cases[] = {
      {"far outside every side", -1e7f, -1e7f, 1e7f, 1e7f},
      {"far to the left", -5e6f, 2, -4e6f, 6},
      {"across the right edge", 10, 1, 5e5f, 30},
      {"above", 0, -900, 20, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(20, 12, sys::gfx::PixelLayout::A8R8G8B8, 0);
    auto rasterizer = RasterizerFor(canvas);
    rasterizer.SetStates(CountingStates());
    rasterizer.SetViewport({4, 3, 15, 9});
    DrawQuad(rasterizer, c.left, c.top, c.right, c.bottom);
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < 20; ++x) {
        const bool inViewport = x >= 4 && x < 15 && y >= 3 && y < 9;
        // Quad corners on pixel coordinates follow the half-open rule. For "across the right
        // edge", columns 10 to 14 and rows 3 to 8 are drawn, with the viewport cutting off the
        // rest.
        const bool covered = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        EXPECT_EQ(canvas.At(x, y), inViewport && covered ? kOne : 0u) << x << ", " << y;
      }
    }
  }
}

TEST(RasterCoverage, ViewportIsKeptWithinTheTarget) {
  Canvas canvas(8, 8, sys::gfx::PixelLayout::A8R8G8B8, 0);
  auto rasterizer = RasterizerFor(canvas);
  // A viewport past the target is cut to it: -5 becomes 0 and 2000 becomes 8.
  rasterizer.SetViewport({-5, -5, 2000, 2000});
  EXPECT_EQ(rasterizer.Viewport().left, 0);
  EXPECT_EQ(rasterizer.Viewport().right, 8);
  EXPECT_EQ(rasterizer.Viewport().bottom, 8);
  rasterizer.SetStates(CountingStates());
  DrawQuad(rasterizer, -100, -100, 100, 100);
  EXPECT_EQ(canvas.CountNot(kOne), 0);
}

TEST(RasterCoverage, DegenerateAndNonFiniteTrianglesDrawNothing) {
  Canvas canvas(8, 8, sys::gfx::PixelLayout::A8R8G8B8, 0);
  auto rasterizer = RasterizerFor(canvas);
  rasterizer.SetStates(CountingStates());
  // Collinear corners, a NaN or infinite coordinate, and corners whose last arguments are 1 and -1
  // each draw nothing on the canvas.
  rasterizer.DrawTriangle(Vertex(0, 0), Vertex(4, 4), Vertex(8, 8));
  rasterizer.DrawTriangle(Vertex(0, 0), Vertex(NAN, 4), Vertex(8, 0));
  rasterizer.DrawTriangle(Vertex(0, 0), Vertex(INFINITY, 4), Vertex(8, 0));
  rasterizer.DrawTriangle(Vertex(0, 0, 0, 0, ~0u, 0, 1), Vertex(8, 0, 0, 0, ~0u, 0, -1), Vertex(8, 8));
  EXPECT_EQ(canvas.CountNot(0), 0);
}

TEST(RasterCoverage, UprightBoxCoversWhatTheScanCoversInAnyBandOfRows) {
  // Upright rectangles, either way round from any corner, on pixel centres,
  // halves and odd sub-pixel places, cut to random areas: the box is the
  // scan's rows and columns exactly. Any other shape is no box.
  std::mt19937 random(101);
  auto coordinate = [&] {
    std::uniform_int_distribution<int> pick(0, 2);
    // A third of the coordinates are whole pixels and a third are half-pixels, where edges meet
    // centres exactly; the rest are arbitrary floats from -4 to 40.
    const float whole = static_cast<float>(std::uniform_int_distribution<int>(-4, 40)(random));
    switch (pick(random)) {
      case 0: return whole;
      case 1: return whole + 0.5f;
      default: return std::uniform_real_distribution<float>(-4.0f, 40.0f)(random);
    }
  };
  for (int n = 0; n < 2000; ++n) {
    const float x0 = coordinate(), x1 = coordinate(), y0 = coordinate(), y1 = coordinate();
    std::vector<TransformedVertex> corners = {Vertex(x0, y0), Vertex(x1, y0), Vertex(x1, y1), Vertex(x0, y1)};
    if (n % 2) std::reverse(corners.begin(), corners.end());
    // Reversing every odd case and rotating by n % 4 give each winding and each starting corner.
    std::rotate(corners.begin(), corners.begin() + n % 4, corners.end());
    const TransformedVertex* pointers[4] = {&corners[0], &corners[1], &corners[2], &corners[3]};
    const sys::gfx::ConvexOutline outline(pointers, 4);
    std::uniform_int_distribution<int> edge(0, 36);
    const int32_t top = edge(random), left = edge(random);
    // area starts at 0 to 36 and is 1 to 37 wide and high, so it may cut the rectangle or hold it
    // whole.
    const sys::gfx::Rect area{left, top, left + 1 + edge(random), top + 1 + edge(random)};
    sys::gfx::Rect box;
    auto snapped = [](float at) { return std::llround(double{at} * 256); };  // as the outline snaps its corners
    // An outline with two corners snapped to the same x or y has no area, and UprightBox refuses
    // it.
    const bool flat = snapped(x0) == snapped(x1) || snapped(y0) == snapped(y1);
    ASSERT_EQ(outline.UprightBox(area, box), !flat) << x0 << " " << x1 << " " << y0 << " " << y1;
    if (flat) continue;
    int32_t rows = 0, expectedRow = box.top;
    // Scan must visit consecutive rows from box.top, each from box.left up to box.right, and no
    // rows when the box is empty.
    outline.Scan(area, [&](int32_t row, int32_t begin, int32_t end) {
      EXPECT_EQ(row, expectedRow++);
      EXPECT_EQ(begin, box.left);
      EXPECT_EQ(end, box.right);
      ++rows;
    });
    const bool empty = box.left >= box.right || box.top >= box.bottom;
    EXPECT_EQ(rows, empty ? 0 : box.bottom - box.top) << x0 << " " << x1 << " " << y0 << " " << y1;
  }
  const TransformedVertex turned[4] = {Vertex(8, 0.3f), Vertex(15.2f, 7.9f), Vertex(7.6f, 15.1f), Vertex(0.4f, 8.2f)};
  const TransformedVertex* pointers[4] = {&turned[0], &turned[1], &turned[2], &turned[3]};
  sys::gfx::Rect box;
  // A turned quad is not upright, and an outline of only three of its corners is no box either.
  EXPECT_FALSE(sys::gfx::ConvexOutline(pointers, 4).UprightBox({0, 0, 16, 16}, box));
  EXPECT_FALSE(sys::gfx::ConvexOutline(pointers, 3).UprightBox({0, 0, 16, 16}, box));
}

}  // namespace
