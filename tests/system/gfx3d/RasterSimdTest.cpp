// The SIMD shader against the plain one, four pixels at a time (SSE2) and,
// where the processor has it, eight (AVX2): random scenes over every state,
// format and filter, and the shapes its shortcuts and fast paths are made
// for, must give the same bytes in the target and in the depth buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "system/gfx/raster/FastSpanPaths.h"
#include "tests/system/gfx3d/RasterKit.h"

namespace {

using namespace rasterkit;
using sys::gfx::PixelLayout;

using sys::gfx::Rasterizer;

// The SIMD paths this processor can run.
std::vector<Rasterizer::Path> SimdPaths() {
  if (!sys::gfx::HasSimdShader()) return {};
  if (!sys::gfx::HasAvx2Paths()) return {Rasterizer::Path::Sse2};
  return {Rasterizer::Path::Sse2, Rasterizer::Path::Avx2};
}

constexpr PixelLayout kFormats[] = {PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8, PixelLayout::R5G6B5,
                                     PixelLayout::X1R5G5B5, PixelLayout::A1R5G5B5, PixelLayout::A4R4G4B4};

class Scene {
 public:
  explicit Scene(uint32_t seed) : mRandom(seed) {}

  template <typename T>
  T Pick(std::initializer_list<T> choices) {
    return choices.begin()[Below(static_cast<int>(choices.size()))];
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }
  float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(mRandom); }
  uint32_t Colour() {
    const uint32_t alpha = Pick<uint32_t>({0, 1, 0x80, 0xFF, static_cast<uint32_t>(Below(256))});
    return alpha << 24 | (std::uniform_int_distribution<uint32_t>(0, 0xFFFFFF)(mRandom));
  }

  sys::gfx::RenderStates States() {
    using namespace sys::gfx;
    RenderStates s;
    s.blendEnable = Below(4) != 0;
    const auto factors = {BlendFactor::Zero, BlendFactor::One, BlendFactor::SourceAlpha,
                          BlendFactor::InverseSourceAlpha, BlendFactor::InverseSourceColour};
    s.sourceBlend = Pick(factors);
    s.destinationBlend = Pick(factors);
    if (Below(2)) s.sourceBlend = BlendFactor::SourceAlpha, s.destinationBlend = BlendFactor::InverseSourceAlpha;
    s.alphaTestEnable = Below(2);
    s.alphaFunction = Pick({AlphaCompare::Always, AlphaCompare::GreaterEqual});
    s.alphaReference = static_cast<uint8_t>(Pick({0, 1, 0x80, Below(256)}));
    s.depthEnable = Below(2);
    s.depthWriteEnable = Below(2);
    s.shadeMode = Pick({ShadeMode::Flat, ShadeMode::Gouraud});
    s.specularEnable = Below(2);
    s.textureFactor = Colour();
    const auto ops = {TextureOp::Modulate, TextureOp::SelectArg1, TextureOp::SelectArg2};
    const auto args = {TextureArg::Texture, TextureArg::Diffuse, TextureArg::Current, TextureArg::Factor};
    s.stage.colourOp = Pick(ops);
    s.stage.colourArg1 = Pick(args);
    s.stage.colourArg2 = Pick(args);
    s.stage.alphaOp = Pick(ops);
    s.stage.alphaArg1 = Pick(args);
    s.stage.alphaArg2 = Pick(args);
    const auto filters = {TextureFilter::Point, TextureFilter::Linear};
    s.stage.magFilter = Pick(filters);
    s.stage.minFilter = Pick(filters);
    s.stage.mipFilter = Pick({MipFilter::None, MipFilter::Point});
    const auto modes = {TextureAddress::Wrap, TextureAddress::Mirror, TextureAddress::Clamp};
    s.stage.addressU = Pick(modes);
    s.stage.addressV = Pick(modes);
    return s;
  }

  Texture MakeTexture() {
    const int32_t width = Pick({1, 3, 16, 64, Below(40) + 1}), height = Pick({1, 5, 16, 32, Below(40) + 1});
    Texture texture(width, height, [&](int32_t, int32_t) { return Colour(); }, kFormats[Below(6)]);
    while (texture.view.levelCount < 4 && Below(2)) texture.AddLevel([&](int32_t, int32_t) { return Colour(); });
    return texture;
  }

  sys::gfx::TransformedVertex Corner(bool perspective, float rhw) {
    return Vertex(Between(-20, 90), Between(-20, 70), Between(-2, 3), Between(-2, 3), Colour(), Between(-0.2f, 1.2f),
                  perspective ? Between(0.05f, 2) : rhw, Colour());
  }

 private:
  std::mt19937 mRandom;
};

// Reports the first pixel that differs.
void ExpectSame(const Canvas& plain, const Canvas& simd) {
  const int bytes = sys::gfx::BytesPerPixel(plain.view.format);
  for (int32_t y = 0; y < plain.view.height; ++y) {
    for (int32_t x = 0; x < plain.view.width; ++x) {
      const size_t at = static_cast<size_t>(y) * plain.view.pitch + x * bytes;
      ASSERT_TRUE(std::equal(plain.bytes.begin() + at, plain.bytes.begin() + at + bytes, simd.bytes.begin() + at))
          << "pixel " << x << ", " << y << ": plain " << std::hex << plain.At(x, y) << ", simd " << simd.At(x, y);
      ASSERT_EQ(plain.DepthAt(x, y), simd.DepthAt(x, y)) << "depth " << x << ", " << y;
    }
  }
}

TEST(RasterSimd, RandomScenesMatchThePlainShader) {
  if (!sys::gfx::HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  for (const auto path : SimdPaths())
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", seed " << seed);
    Scene scene(seed);
    const PixelLayout format = kFormats[scene.Below(6)];
    const uint32_t background = scene.Colour();
    Canvas plain(72, 56, format, background), simd(72, 56, format, background);
    auto plainRasterizer = RasterizerFor(plain, sys::gfx::Rasterizer::Path::Plain);
    auto simdRasterizer = RasterizerFor(simd, path);
    const Texture texture = scene.MakeTexture();
    const bool bound = scene.Below(5) != 0;
    for (int draw = 0; draw < 6; ++draw) {
      const sys::gfx::RenderStates states = scene.States();
      const sys::gfx::Rect viewport{scene.Below(10), scene.Below(10), 50 + scene.Below(30), 40 + scene.Below(20)};
      for (auto* r : {&plainRasterizer, &simdRasterizer}) {
        r->SetStates(states);
        r->SetViewport(viewport);
        r->SetTexture(bound ? &texture.view : nullptr);
      }
      const bool perspective = scene.Below(2);
      const float rhw = scene.Between(0.1f, 2);
      const auto a = scene.Corner(perspective, rhw), b = scene.Corner(perspective, rhw), c = scene.Corner(perspective, rhw);
      if (scene.Below(3) == 0) {
        plainRasterizer.DrawLine(a, b);
        simdRasterizer.DrawLine(a, b);
      } else {
        plainRasterizer.DrawTriangle(a, b, c);
        simdRasterizer.DrawTriangle(a, b, c);
      }
    }
    ExpectSame(plain, simd);
  }
}

TEST(RasterSimd, TextSpansMatchThePlainShader) {
  // Short runs of one colour along a row, a pixel or a few long, blended
  // over what lies there: the spans of text.
  if (!sys::gfx::HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  for (const auto path : SimdPaths())
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", seed " << seed);
    Scene scene(seed);
    const PixelLayout format = scene.Pick({PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8, PixelLayout::R5G6B5});
    const uint32_t background = scene.Colour();
    Canvas plain(40, 8, format, background), simd(40, 8, format, background);
    auto plainRasterizer = RasterizerFor(plain, sys::gfx::Rasterizer::Path::Plain);
    auto simdRasterizer = RasterizerFor(simd, path);
    auto states = States2d();
    states.alphaTestEnable = scene.Below(2);
    for (auto* r : {&plainRasterizer, &simdRasterizer}) r->SetStates(states);
    for (int span = 0; span < 60; ++span) {
      const float x = static_cast<float>(scene.Below(44) - 2), y = static_cast<float>(scene.Below(8));
      const float length = static_cast<float>(1 + scene.Below(6));
      const uint32_t colour = scene.Colour();
      const auto start = Vertex(x - 0.75f, y + 0.25f, 0, 0, colour);
      const auto end = Vertex(x + length - 0.75f, y + 0.25f, 0, 0, colour);
      plainRasterizer.DrawLine(start, end);
      simdRasterizer.DrawLine(start, end);
    }
    ExpectSame(plain, simd);
  }
}

// A line for a list: mostly rows of one colour as text draws them, some
// changing colour along the row, some slanted, some degenerate.
std::pair<sys::gfx::TransformedVertex, sys::gfx::TransformedVertex> ListLine(Scene& scene, bool perspective, float rhw) {
  const float x = std::floor(scene.Between(-4, 52)), y = std::floor(scene.Between(-2, 26));
  const float offset = scene.Pick({0.0f, 0.25f, 0.5f, -0.75f, scene.Between(-1, 1)});
  const float length = scene.Pick({1.0f, 2.0f, 5.0f, scene.Between(-8, 30)});
  const uint32_t colour = scene.Colour();
  auto row = [&](uint32_t endColour, float endRhw) {
    return std::pair(Vertex(x + offset, y + offset, 0, 0, colour, 0.5f, rhw),
                     Vertex(x + length + offset, y + offset, 0, 0, endColour, 0.5f, endRhw));
  };
  switch (scene.Below(10)) {
    case 0: return row(scene.Colour(), rhw);
    case 1: return row(colour, scene.Between(0.05f, 2));
    case 2: return std::pair(scene.Corner(perspective, rhw), scene.Corner(perspective, rhw));
    case 3: return std::pair(Vertex(x, y, 0, 0, colour), Vertex(x, y, 0, 0, colour));
    case 4: {
      auto line = row(colour, rhw);
      line.first.x = std::nanf("");
      return line;
    }
    default: return row(colour, rhw);
  }
}

TEST(RasterSimd, LineListsLightWhatTheirLinesLightOneByOne) {
  // A list hands its rows of one colour to the shader together. With other
  // lines between them, overlapping and blended, every line must still land
  // as it does drawn alone in its turn, on either path.
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    Scene scene(seed);
    const PixelLayout format = kFormats[scene.Below(6)];
    const uint32_t background = scene.Colour();
    const sys::gfx::RenderStates states = scene.Below(2) ? States2d() : scene.States();
    const Texture texture = scene.MakeTexture();
    const bool bound = scene.Below(3) == 0;
    const sys::gfx::Rect viewport{scene.Below(6), scene.Below(6), 40 + scene.Below(12), 18 + scene.Below(8)};
    const bool perspective = scene.Below(2);
    const float rhw = scene.Between(0.1f, 2);
    std::vector<sys::gfx::TransformedVertex> list;
    for (int line = 0; line < 150; ++line) {
      const auto [start, end] = ListLine(scene, perspective, rhw);
      list.push_back(start);
      list.push_back(end);
    }
    auto prepared = [&](Canvas& canvas, sys::gfx::Rasterizer::Path path) {
      auto rasterizer = RasterizerFor(canvas, path);
      rasterizer.SetStates(states);
      rasterizer.SetViewport(viewport);
      rasterizer.SetTexture(bound ? &texture.view : nullptr);
      return rasterizer;
    };
    Canvas alone(48, 24, format, background);
    auto aloneRasterizer = prepared(alone, sys::gfx::Rasterizer::Path::Plain);
    for (size_t k = 0; k < list.size(); k += 2) aloneRasterizer.DrawLine(list[k], list[k + 1]);
    for (const auto path : {Rasterizer::Path::Plain, Rasterizer::Path::Sse2, Rasterizer::Path::Avx2}) {
      Canvas listed(48, 24, format, background);
      prepared(listed, path).DrawLineList(list.data(), static_cast<uint32_t>(list.size()));
      ExpectSame(alone, listed);
    }
  }
}

TEST(RasterSimd, ListsOfRowsLightWhatTheirRowsLightOneByOne) {
  // A list holding only rows of one colour, as text is drawn, is shaded
  // without looking at each line's states again. Its rows must land as each
  // does alone: across the viewport's edges (a band's among them), reversed,
  // shorter than a pixel, off the target, on half pixels; and a list with one
  // line that is not such a row must draw as before.
  struct Row {
    float start, end, y;
  };
  constexpr Row kRows[] = {
      {3, 9, 4},        {9, 3, 5},       {-6, 4, 6},       {40, 60, 7},       {-9, -2, 8},        {50, 70, 9},
      {2.5f, 7.5f, 6.5f}, {2.5f, 7.5f, 6.49f}, {1.2f, 1.7f, 10}, {1.7f, 1.2f, 11}, {4, 5, 14.5f}, {4, 5, 14.49f},
      {0, 48, 15},      {0, 48, -1},     {0, 48, 24},      {0, 48, -0.5f},    {0, 48, 23.49f},    {5, 30, 12},
      {6, 29, 12},      {7, 28, 12},     {-0.5f, 0.5f, 13}, {47.5f, 48.5f, 13}, {10.25f, 11.75f, 3}, {3, 9, 4},
  };
  auto listOf = [](const Row* begin, const Row* end, uint32_t seed) {
    std::vector<sys::gfx::TransformedVertex> list;
    Scene scene(seed);
    for (const Row& row : std::span(begin, end)) {
      const uint32_t colour = scene.Colour();
      list.push_back(Vertex(row.start, row.y, 0, 0, colour, 0.1f, 0.5f));
      list.push_back(Vertex(row.end, row.y, 0, 0, colour, 0.1f, 0.5f));
    }
    return list;
  };
  // The rows alone, then with one line changed.
  const std::vector<sys::gfx::TransformedVertex> rows = listOf(std::begin(kRows), std::end(kRows), 7);
  std::vector<sys::gfx::TransformedVertex> lists[4] = {rows, rows, rows, rows};
  lists[1][9].x = lists[1][8].x;  // no length
  lists[2][21].y += 1;            // slanted
  lists[3][30].x = std::nanf("");
  const sys::gfx::Rect viewports[] = {{0, 0, 48, 24}, {0, 7, 48, 15}, {3, 0, 45, 24}};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Scene scene(seed);
    const PixelLayout format = kFormats[scene.Below(6)];
    const uint32_t background = scene.Colour();
    const sys::gfx::RenderStates states = seed % 2 ? States2d() : scene.States();
    for (const sys::gfx::Rect& viewport : viewports)
    for (size_t n = 0; n < std::size(lists); ++n) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", viewport top " << viewport.top << ", list " << n);
      const std::vector<sys::gfx::TransformedVertex>* list = &lists[n];
      auto prepared = [&](Canvas& canvas, Rasterizer::Path path) {
        auto rasterizer = RasterizerFor(canvas, path);
        rasterizer.SetStates(states);
        rasterizer.SetViewport(viewport);
        return rasterizer;
      };
      Canvas alone(48, 24, format, background);
      auto aloneRasterizer = prepared(alone, Rasterizer::Path::Plain);
      for (size_t k = 0; k < list->size(); k += 2) aloneRasterizer.DrawLine((*list)[k], (*list)[k + 1]);
      for (const auto path : {Rasterizer::Path::Plain, Rasterizer::Path::Sse2, Rasterizer::Path::Avx2}) {
        Canvas listed(48, 24, format, background);
        prepared(listed, path).DrawLineList(list->data(), static_cast<uint32_t>(list->size()));
        ExpectSame(alone, listed);
      }
    }
  }
}

TEST(RasterSimd, TexelAlignedQuadsMatchThePlainShader) {
  // The shapes of 2D drawing: quads on whole or half pixels, 1:1 or scaled,
  // over textures of every format, point and linear.
  if (!sys::gfx::HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  for (const auto path : SimdPaths())
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", seed " << seed);
    Scene scene(seed);
    const PixelLayout format = kFormats[scene.Below(6)];
    Canvas plain(150, 40, format, 0xFF204080), simd(150, 40, format, 0xFF204080);
    auto plainRasterizer = RasterizerFor(plain, sys::gfx::Rasterizer::Path::Plain);
    auto simdRasterizer = RasterizerFor(simd, path);
    const int32_t width = scene.Pick({16, 100, 130}), height = scene.Pick({1, 16, 20});
    const Texture texture(width, height, [&](int32_t, int32_t) { return scene.Colour(); }, kFormats[scene.Below(6)]);
    auto states = States2d();
    states.stage.magFilter = states.stage.minFilter = scene.Pick({sys::gfx::TextureFilter::Point, sys::gfx::TextureFilter::Linear});
    states.stage.addressU = states.stage.addressV =
        scene.Pick({sys::gfx::TextureAddress::Wrap, sys::gfx::TextureAddress::Mirror, sys::gfx::TextureAddress::Clamp});
    states.blendEnable = scene.Below(4) != 0;
    const float x = scene.Below(40) - 10 + scene.Pick({-0.5f, 0.0f, 0.25f}), y = scene.Below(20) - 4 - 0.5f;
    const float scale = scene.Pick({1.0f, 1.0f, 2.0f, 0.5f});
    const float u0 = scene.Pick({0.0f, 0.5f / width, -1.0f});
    const uint32_t diffuse = scene.Pick({0xFFFFFFFFu, scene.Colour()});
    for (auto* r : {&plainRasterizer, &simdRasterizer}) {
      r->SetStates(states);
      r->SetTexture(&texture.view);
      DrawQuad(*r, x, y, x + width * scale, y + height * scale, u0, 0, u0 + 1, 1, diffuse);
    }
    ExpectSame(plain, simd);
  }
}

// ---- the fast paths ----------------------------------------------------------

// The quads the fast paths are made for, and their neighbours that must
// fall back: upright at the texture's size (a texel a pixel), upright and
// scaled (t the same along a row), turned (an affine walk), drawn one to one
// from an opaque texture (a copy).
enum class QuadShape { OneToOne, Scaled, Turned };

struct FastPathCase {
  sys::gfx::RenderStates states;
  PixelLayout target;
  PixelLayout textureFormat;
  int32_t width, height;
  // Texels outside these columns and rows, inclusive, have alpha 0, as
  // sprites have around their picture; none shows when right < left.
  int32_t showLeft, showTop, showRight, showBottom;
  uint32_t diffuse;
  QuadShape shape;
  float x, y, scale, angle;
  // The part of the texture the quad shows.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

FastPathCase MakeCase(Scene& scene) {
  using namespace sys::gfx;
  FastPathCase c;
  c.states = States2d();
  switch (scene.Below(6)) {
    case 0: c.states.blendEnable = false; break;
    case 1: c.states.destinationBlend = BlendFactor::One; break;
    case 2: c.states.sourceBlend = c.states.destinationBlend = BlendFactor::One; break;
    case 3: c.states.destinationBlend = BlendFactor::InverseSourceColour; break;  // the general path's
    default: break;
  }
  c.states.alphaTestEnable = scene.Below(3) != 0;
  c.states.alphaReference = static_cast<uint8_t>(scene.Pick({0, 1, 0x80, scene.Below(256)}));
  c.states.stage.magFilter = c.states.stage.minFilter = scene.Below(4) ? TextureFilter::Linear : TextureFilter::Point;
  const auto modes = {TextureAddress::Clamp, TextureAddress::Clamp, TextureAddress::Wrap, TextureAddress::Mirror};
  c.states.stage.addressU = scene.Pick(modes);
  c.states.stage.addressV = scene.Pick(modes);
  c.target = scene.Pick({PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8, PixelLayout::X8R8G8B8, PixelLayout::R5G6B5});
  c.textureFormat = scene.Pick({PixelLayout::A8R8G8B8, PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8,
                                PixelLayout::A4R4G4B4});
  c.width = scene.Pick({16, 32, 48, 37});
  c.height = scene.Pick({16, 20, 32, 5});
  c.showLeft = 0, c.showTop = 0, c.showRight = c.width - 1, c.showBottom = c.height - 1;
  if (scene.Below(2)) {
    c.showLeft = scene.Below(c.width / 2 + 1), c.showRight = c.width - 1 - scene.Below(c.width / 2 + 1);
    c.showTop = scene.Below(c.height / 2 + 1), c.showBottom = c.height - 1 - scene.Below(c.height / 2 + 1);
    if (scene.Below(8) == 0) c.showRight = c.showLeft - 1;
  }
  c.diffuse = scene.Pick({0xFFFFFFFFu, 0xC0FFFFFFu, scene.Colour()});
  c.shape = scene.Pick({QuadShape::OneToOne, QuadShape::Scaled, QuadShape::Turned});
  c.x = static_cast<float>(scene.Below(60) - 10) + scene.Pick({-0.5f, -0.5f, 0.0f, 0.3f});
  c.y = static_cast<float>(scene.Below(50) - 10) + scene.Pick({-0.5f, -0.5f, 0.25f});
  c.scale = c.shape == QuadShape::OneToOne ? 1.0f : scene.Pick({1.67f, 2.0f, 0.75f, scene.Between(0.3f, 3)});
  c.angle = c.shape == QuadShape::Turned ? scene.Between(0, 6.3f) : 0.0f;
  return c;
}

// The quad as the 2D code draws it: a fan from the top-left corner, turned
// about its middle.
void DrawCase(Rasterizer& rasterizer, const FastPathCase& c) {
  const float w = static_cast<float>(c.width) * c.scale, h = static_cast<float>(c.height) * c.scale;
  const float cx = c.x + w / 2, cy = c.y + h / 2;
  const float dx[4] = {-w / 2, w / 2, w / 2, -w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
  const float u[4] = {c.u0, c.u1, c.u1, c.u0}, v[4] = {c.v0, c.v0, c.v1, c.v1};
  sys::gfx::TransformedVertex corners[4];
  for (int k = 0; k < 4; ++k) {
    const float x = c.angle == 0 ? c.x + (dx[k] + w / 2) : cx + std::cos(c.angle) * dx[k] - std::sin(c.angle) * dy[k];
    const float y = c.angle == 0 ? c.y + (dy[k] + h / 2) : cy + std::sin(c.angle) * dx[k] + std::cos(c.angle) * dy[k];
    corners[k] = Vertex(x, y, u[k], v[k], c.diffuse);
  }
  rasterizer.DrawQuad(corners[0], corners[1], corners[2], corners[3]);
}

TEST(RasterSimd, FastPathShapesMatchThePlainShaderInAnyBandOfRows) {
  // Quads drawn over each other in one pass over the whole target by the
  // plain shader, and band by band (each draw clipped to a range of rows, as
  // the frame's bands draw it) by each SIMD path: the same bytes.
  if (!sys::gfx::HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  constexpr int32_t kWidth = 96, kHeight = 72;
  for (const auto path : SimdPaths()) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", seed " << seed);
      Scene scene(seed);
      std::vector<FastPathCase> cases;
      for (int k = 0; k < 3; ++k) cases.push_back(MakeCase(scene));
      const PixelLayout target = cases.front().target;
      std::vector<Texture> textures;
      for (const FastPathCase& c : cases) {
        textures.emplace_back(c.width, c.height, [&](int32_t x, int32_t y) {
          const bool shows = x >= c.showLeft && x <= c.showRight && y >= c.showTop && y <= c.showBottom;
          return shows ? scene.Colour() : scene.Colour() & 0x00FFFFFFu;
        }, c.textureFormat);
      }
      std::vector<int32_t> cuts = {0, kHeight};
      for (int k = scene.Below(4); k > 0; --k) cuts.push_back(scene.Below(kHeight));
      std::sort(cuts.begin(), cuts.end());
      Canvas plain(kWidth, kHeight, target, 0xFF305070), banded(kWidth, kHeight, target, 0xFF305070);
      auto plainRasterizer = RasterizerFor(plain, Rasterizer::Path::Plain);
      auto bandRasterizer = RasterizerFor(banded, path);
      for (size_t n = 0; n < cases.size(); ++n) {
        plainRasterizer.SetStates(cases[n].states);
        plainRasterizer.SetTexture(&textures[n].view);
        DrawCase(plainRasterizer, cases[n]);
      }
      for (size_t band = 0; band + 1 < cuts.size(); ++band) {
        bandRasterizer.SetViewport({0, cuts[band], kWidth, cuts[band + 1]});
        for (size_t n = 0; n < cases.size(); ++n) {
          bandRasterizer.SetStates(cases[n].states);
          bandRasterizer.SetTexture(&textures[n].view);
          DrawCase(bandRasterizer, cases[n]);
        }
      }
      ExpectSame(plain, banded);
    }
  }
}

TEST(RasterSimd, BoxesWiderAndTallerThanTheirPathsHoldAtOnceMatchThePlainShader) {
  // A box is drawn some rows at a time, and a scaled one a run of columns
  // at a time with its texture rows lerped once for the rows below: boxes
  // past both, upright and scaled up and down, over each other.
  if (!sys::gfx::HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  constexpr int32_t kWidth = 340, kHeight = 170;
  for (const auto path : SimdPaths()) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", seed " << seed);
      Scene scene(seed);
      const PixelLayout target = scene.Pick({PixelLayout::A8R8G8B8, PixelLayout::X8R8G8B8});
      Canvas plain(kWidth, kHeight, target, 0xFF305070), simd(kWidth, kHeight, target, 0xFF305070);
      auto plainRasterizer = RasterizerFor(plain, Rasterizer::Path::Plain);
      auto simdRasterizer = RasterizerFor(simd, path);
      for (int k = 0; k < 3; ++k) {
        FastPathCase c = MakeCase(scene);
        c.shape = scene.Pick({QuadShape::OneToOne, QuadShape::Scaled});
        c.width = scene.Pick({300, 270, 97});
        c.height = scene.Pick({120, 80, 33});
        c.scale = c.shape == QuadShape::OneToOne ? 1.0f : scene.Pick({2.6f, 1.67f, 0.8f, scene.Between(0.5f, 3)});
        c.angle = 0;
        c.x = static_cast<float>(scene.Below(80) - 40) + scene.Pick({-0.5f, 0.0f, 0.3f});
        c.y = static_cast<float>(scene.Below(60) - 30) + scene.Pick({-0.5f, 0.25f});
        const Texture texture(c.width, c.height, [&](int32_t, int32_t) { return scene.Colour(); }, c.textureFormat);
        for (auto* r : {&plainRasterizer, &simdRasterizer}) {
          r->SetStates(c.states);
          r->SetTexture(&texture.view);
          DrawCase(*r, c);
        }
      }
      ExpectSame(plain, simd);
    }
  }
}

// The case drawn on a square target of `side` by the plain shader and by
// the SIMD path, the level's opaque box given as the device gives it when
// `boxGiven`, else found per draw: the same bytes.
void ExpectTurnedCaseMatches(const FastPathCase& c, const Texture& texture, int32_t side, Rasterizer::Path path,
                             bool boxGiven) {
  using namespace sys::gfx;
  TextureView boxed = texture.view;
  boxed.levels[0].opaqueKnown = FindLevelOpaqueBox(boxed.levels[0], boxed.levels[0].opaque);
  Canvas plain(side, side, c.target, 0xFF305070), simd(side, side, c.target, 0xFF305070);
  auto plainRasterizer = RasterizerFor(plain, Rasterizer::Path::Plain);
  auto simdRasterizer = RasterizerFor(simd, path);
  plainRasterizer.SetTexture(&texture.view);
  simdRasterizer.SetTexture(boxGiven ? &boxed : &texture.view);
  for (auto* r : {&plainRasterizer, &simdRasterizer}) {
    r->SetStates(c.states);
    DrawCase(*r, c);
  }
  ExpectSame(plain, simd);
}

TEST(RasterSimd, TurnedShapesDrawnManyRowsAtOnceMatchThePlainShader) {
  // A turned quad's rows go to the bilinear path together, many at a time,
  // each stepped from its own bases: sprites with a clear border turned by
  // steps of 30 degrees and at any angle, taller than a batch of rows, with
  // the level's opaque box given as the device gives it and found per draw.
  using namespace sys::gfx;
  if (!HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  constexpr int32_t kSide = 200;
  struct Shape {
    int32_t width, height;
    float scale;
  };
  const Shape shapes[] = {{48, 48, 1.67f}, {48, 48, 3.0f}, {37, 20, 2.6f}, {16, 32, 0.8f}, {64, 64, 2.2f}};
  for (const auto path : SimdPaths()) {
    for (const Shape& shape : shapes) {
      for (int step = 0; step <= 12; ++step) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
          SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", " << shape.width << "x"
                                          << shape.height << " at " << shape.scale << ", step " << step
                                          << ", seed " << seed);
          Scene scene(seed * 100 + static_cast<uint32_t>(step));
          FastPathCase c = MakeCase(scene);
          c.states.stage.magFilter = c.states.stage.minFilter = TextureFilter::Linear;
          c.shape = QuadShape::Turned;
          c.width = shape.width, c.height = shape.height, c.scale = shape.scale;
          // Steps of 30 degrees as the pieces turn, and the thirteenth anywhere.
          c.angle = step < 12 ? static_cast<float>(step) * 0.5236f : scene.Between(0, 6.3f);
          c.x = static_cast<float>(scene.Below(60)) + scene.Pick({-0.5f, 0.0f, 0.3f});
          c.y = static_cast<float>(scene.Below(40)) + scene.Pick({-0.5f, 0.25f});
          const float radius = static_cast<float>(std::min(c.width, c.height)) / 2 - 1;
          const Texture texture(c.width, c.height, [&](int32_t x, int32_t y) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(c.width) / 2;
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(c.height) / 2;
            const bool shows = dx * dx + dy * dy < radius * radius;
            return shows ? scene.Colour() : scene.Colour() & 0x00FFFFFFu;
          }, c.textureFormat);
          ExpectTurnedCaseMatches(c, texture, kSide, path, seed % 2 != 0);
        }
      }
    }
  }
}

TEST(RasterSimd, BilinearLerpsBetweenExtremeTexelsMatchThePlainShader) {
  // The lerps' sums reach their bounds where neighbouring texels differ the
  // most: every channel 0 or 255, or either side of 128, the texels' offset
  // for a lerp of bytes in pairs. Turned and scaled walks read them at every
  // weight in both directions.
  using namespace sys::gfx;
  if (!HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  constexpr int32_t kSide = 160;
  const uint32_t channels[] = {0x00, 0xFF, 0x7F, 0x80};
  for (const auto path : SimdPaths()) {
    for (const QuadShape shape : {QuadShape::Turned, QuadShape::Scaled}) {
      for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", shape "
                                        << static_cast<int>(shape) << ", seed " << seed);
        Scene scene(seed);
        FastPathCase c = MakeCase(scene);
        c.states.stage.magFilter = c.states.stage.minFilter = TextureFilter::Linear;
        c.textureFormat = PixelLayout::A8R8G8B8;
        c.shape = shape;
        c.width = 33, c.height = 29;
        c.scale = scene.Pick({1.67f, 2.9f, scene.Between(1.1f, 4)});
        c.angle = shape == QuadShape::Turned ? scene.Between(0, 6.3f) : 0.0f;
        const Texture texture(c.width, c.height, [&](int32_t, int32_t) {
          uint32_t texel = 0;
          for (int k = 0; k < 4; ++k) texel = texel << 8 | channels[scene.Below(scene.Below(3) ? 2 : 4)];
          return texel;
        }, c.textureFormat);
        ExpectTurnedCaseMatches(c, texture, kSide, path, seed % 2 != 0);
      }
    }
  }
}

TEST(RasterSimd, TurnedWalksAboutTheirOpaqueBoxMatchThePlainShader) {
  // Where a turned row starts and stops reading texels inside the opaque
  // box is worked out from where its walk crosses the box's edges: walks
  // turned a hair off upright, reading far outside the level or past its
  // box alone, stepping more than a texel a pixel, inside the box alone,
  // and boxes reaching the level's edges must still draw every pixel that
  // shows, and read no texel outside the level.
  using namespace sys::gfx;
  if (!HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  struct Walk {
    float angle, scale, u0, v0, u1, v1;
  };
  const Walk walks[] = {
      {1e-4f, 1.67f, 0, 0, 1, 1},   {1e-6f, 2.0f, 0, 0, 1, 1},          {3.1416f, 1.5f, 0, 0, 1, 1},
      {0.5236f, 1.67f, -2, -1, 3, 2}, {2.0f, 1.0f, 100, 0, 101, 1},     {0.7f, 0.3f, 0, 0, 1, 1},
      {4.0f, 2.6f, 0.25f, 0.25f, 0.75f, 0.75f}, {1.5708f, 3.0f, 0, -40, 1, 41},
  };
  constexpr int32_t kSide = 160;
  for (const auto path : SimdPaths()) {
    for (const Walk& walk : walks) {
      for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", angle " << walk.angle << ", scale "
                                        << walk.scale << ", u " << walk.u0 << ", seed " << seed);
        Scene scene(seed * 31 + static_cast<uint32_t>(walk.scale * 10));
        FastPathCase c = MakeCase(scene);
        c.states.stage.magFilter = c.states.stage.minFilter = TextureFilter::Linear;
        c.states.stage.addressU = c.states.stage.addressV = TextureAddress::Clamp;
        c.shape = QuadShape::Turned;
        c.angle = walk.angle, c.scale = walk.scale;
        c.u0 = walk.u0, c.v0 = walk.v0, c.u1 = walk.u1, c.v1 = walk.v1;
        c.x = static_cast<float>(scene.Below(40)) + scene.Pick({-0.5f, 0.0f, 0.3f});
        c.y = static_cast<float>(scene.Below(30)) + scene.Pick({-0.5f, 0.25f});
        // The box: the whole level on the first seeds, a part of it on the others.
        if (seed <= 2) c.showLeft = 0, c.showTop = 0, c.showRight = c.width - 1, c.showBottom = c.height - 1;
        const Texture texture(c.width, c.height, [&](int32_t x, int32_t y) {
          const bool shows = x >= c.showLeft && x <= c.showRight && y >= c.showTop && y <= c.showBottom;
          return shows ? scene.Colour() | 0x01000000u : scene.Colour() & 0x00FFFFFFu;
        }, c.textureFormat);
        ExpectTurnedCaseMatches(c, texture, kSide, path, seed % 2 != 0);
      }
    }
  }
}

TEST(RasterSimd, TurnedWalksAboutTheirOpaqueDiagonalsMatchThePlainShader) {
  // Where a turned row's pixels read only texels past the opaque box's
  // diagonals they are left out too: sprites whose showing texels reach
  // their diagonals' ends on few texels (a diamond, stripes along either
  // diagonal, a lone texel, a ring) turned by steps of 30 degrees and at
  // any angle, scaled up and down, must still draw every pixel that shows.
  using namespace sys::gfx;
  if (!HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  struct Outline {
    const char* name;
    bool (*shows)(int32_t x, int32_t y);
  };
  constexpr int32_t kTexels = 32;
  const Outline outlines[] = {
      {"diamond", [](int32_t x, int32_t y) { return std::abs(x - 15) + std::abs(y - 16) <= 11; }},
      {"falling stripe", [](int32_t x, int32_t y) { return std::abs(x - y - 3) <= 1 && x >= 4 && x <= 27; }},
      {"rising stripe", [](int32_t x, int32_t y) { return std::abs(x + y - 31) <= 2 && x >= 5 && x <= 26; }},
      {"lone texel", [](int32_t x, int32_t y) { return x == 9 && y == 21; }},
      {"ring", [](int32_t x, int32_t y) {
         const int32_t d = (x - 16) * (x - 16) + (y - 15) * (y - 15);
         return d >= 81 && d < 144;
       }},
  };
  constexpr int32_t kSide = 150;
  for (const auto path : SimdPaths()) {
    for (const Outline& outline : outlines) {
      for (int step = 0; step <= 12; ++step) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
          SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", " << outline.name << ", step "
                                          << step << ", seed " << seed);
          Scene scene(seed * 1000 + static_cast<uint32_t>(step));
          FastPathCase c = MakeCase(scene);
          c.states.stage.magFilter = c.states.stage.minFilter = TextureFilter::Linear;
          c.states.stage.addressU = c.states.stage.addressV = TextureAddress::Clamp;
          c.shape = QuadShape::Turned;
          c.width = c.height = kTexels;
          c.scale = scene.Pick({1.67f, 3.0f, 0.8f, scene.Between(0.5f, 4)});
          c.angle = step < 12 ? static_cast<float>(step) * 0.5236f : scene.Between(0, 6.3f);
          c.x = static_cast<float>(scene.Below(40)) + scene.Pick({-0.5f, 0.0f, 0.3f});
          c.y = static_cast<float>(scene.Below(30)) + scene.Pick({-0.5f, 0.25f});
          const Texture texture(c.width, c.height, [&](int32_t x, int32_t y) {
            return outline.shows(x, y) ? scene.Colour() | 0x01000000u : scene.Colour() & 0x00FFFFFFu;
          }, c.textureFormat);
          ExpectTurnedCaseMatches(c, texture, kSide, path, seed % 2 != 0);
        }
      }
    }
  }
}

// Two triangles sharing a side that make a quad, as a triangle list draws
// one: its corners, the triangles' vertices in the list, and whether it is
// drawn as a fan instead.
struct TrianglePairCase {
  sys::gfx::TransformedVertex corners[4];  // round the quad
  sys::gfx::TransformedVertex first[3];
  sys::gfx::TransformedVertex second[3];
};

// A quad just off a parallelogram, or a trapezoid, with level top and
// bottom sides (t the same along its rows), thin or wide, or turned; split
// along either diagonal, the triangles listed in either order from any of
// their corners.
TrianglePairCase MakeTrianglePair(Scene& scene, const FastPathCase& c) {
  const float top = scene.Between(-6, 50) + scene.Pick({0.0f, 0.5f, 0.25f});
  const float height = scene.Pick({scene.Between(0.5f, 4), scene.Between(4, 30), 70.0f});
  const float left = scene.Between(-6, 70) + scene.Pick({0.0f, 0.5f, 0.3f});
  const float width = scene.Pick({scene.Between(0.2f, 2), scene.Between(2, 9), scene.Between(9, 40), 5.12f});
  // How far each end of the lower side lies from under the upper one's.
  const float offParallel = scene.Pick({0.0f, scene.Between(-0.02f, 0.02f), scene.Between(-3, 3)});
  const float slant = scene.Pick({0.0f, scene.Between(-8, 8)});
  const float x[4] = {left, left + width, left + width + slant + offParallel, left + slant};
  const float y[4] = {top, top, top + height, top + height};
  // Texel columns a little off those of a rectangle, so that the halves'
  // planes differ.
  const float uJitter = scene.Pick({0.0f, 1e-3f, scene.Between(-0.05f, 0.05f)});
  const float u[4] = {c.u0, c.u1 + uJitter, c.u1, c.u0 - uJitter}, v[4] = {c.v0, c.v0, c.v1, c.v1};
  const float turn = scene.Pick({0.0f, 0.0f, 0.0f, scene.Between(0, 6.3f)});
  const float cx = left + width / 2, cy = top + height / 2;
  TrianglePairCase pair;
  for (int k = 0; k < 4; ++k) {
    const float dx = x[k] - cx, dy = y[k] - cy;
    const float at[2] = {cx + std::cos(turn) * dx - std::sin(turn) * dy, cy + std::sin(turn) * dx + std::cos(turn) * dy};
    pair.corners[k] = Vertex(turn == 0 ? x[k] : at[0], turn == 0 ? y[k] : at[1], u[k], v[k], c.diffuse);
  }
  // Split from corner 0 or corner 1 to the one across.
  const int from = scene.Below(2);
  const sys::gfx::TransformedVertex* halves[2][3] = {
      {&pair.corners[from], &pair.corners[from + 1], &pair.corners[from + 2]},
      {&pair.corners[from], &pair.corners[from + 2], &pair.corners[(from + 3) % 4]}};
  const int firstHalf = scene.Below(2);
  for (int k = 0; k < 3; ++k) {
    const int turnFirst = scene.Below(3), turnSecond = scene.Below(3);
    pair.first[k] = *halves[firstHalf][(k + turnFirst) % 3];
    pair.second[k] = *halves[1 - firstHalf][(k + turnSecond) % 3];
  }
  return pair;
}

TEST(RasterSimd, TrianglePairsGiveTheBytesOfTheirTrianglesDrawnOneByOne) {
  // A triangle list's pair that shares a side is drawn in one pass, each
  // pixel from its own triangle, the group of pixels across the shared side
  // from both: by the plain path and each SIMD path, band by band, the
  // bytes of the plain shader's triangles drawn one after the other, over
  // quads thin and wide, just off a parallelogram and turned.
  using namespace sys::gfx;
  constexpr int32_t kWidth = 96, kHeight = 80;
  std::vector<Rasterizer::Path> paths = SimdPaths();
  paths.insert(paths.begin(), Rasterizer::Path::Plain);
  for (const auto path : paths) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", seed " << seed);
      Scene scene(seed);
      FastPathCase c = MakeCase(scene);
      // Mostly what the fast paths take: bilinear, 32-bit pixels.
      if (scene.Below(4) != 0) {
        c.states.stage.magFilter = c.states.stage.minFilter = TextureFilter::Linear;
        c.target = scene.Pick({PixelLayout::A8R8G8B8, PixelLayout::X8R8G8B8});
        c.textureFormat = scene.Pick({PixelLayout::A8R8G8B8, PixelLayout::X8R8G8B8});
      }
      c.u0 = scene.Pick({0.0f, 0.04f, scene.Between(-1, 1)});
      c.u1 = c.u0 + scene.Pick({1.0f, 0.01f, scene.Between(-2, 2)});
      const Texture texture(c.width, c.height, [&](int32_t x, int32_t y) {
        const bool shows = x >= c.showLeft && x <= c.showRight && y >= c.showTop && y <= c.showBottom;
        return shows ? scene.Colour() : scene.Colour() & 0x00FFFFFFu;
      }, c.textureFormat);
      std::vector<TrianglePairCase> pairs;
      for (int k = 0; k < 3; ++k) pairs.push_back(MakeTrianglePair(scene, c));
      std::vector<int32_t> cuts = {0, kHeight};
      for (int k = scene.Below(4); k > 0; --k) cuts.push_back(scene.Below(kHeight));
      std::sort(cuts.begin(), cuts.end());
      Canvas plain(kWidth, kHeight, c.target, 0xFF305070), paired(kWidth, kHeight, c.target, 0xFF305070);
      auto plainRasterizer = RasterizerFor(plain, Rasterizer::Path::Plain);
      auto pairRasterizer = RasterizerFor(paired, path);
      for (auto* r : {&plainRasterizer, &pairRasterizer}) {
        r->SetStates(c.states);
        r->SetTexture(&texture.view);
      }
      for (const TrianglePairCase& pair : pairs) {
        plainRasterizer.DrawTriangle(pair.first[0], pair.first[1], pair.first[2]);
        plainRasterizer.DrawTriangle(pair.second[0], pair.second[1], pair.second[2]);
      }
      for (size_t band = 0; band + 1 < cuts.size(); ++band) {
        pairRasterizer.SetViewport({0, cuts[band], kWidth, cuts[band + 1]});
        for (const TrianglePairCase& pair : pairs) pairRasterizer.DrawTrianglePair(pair.first, pair.second);
      }
      ExpectSame(plain, paired);
    }
  }
}

TEST(RasterSimd, QuadsWhoseHalvesDifferMatchThePlainShader) {
  // A quad's fan whose halves' planes differ is drawn in one pass as a
  // triangle list's pair is: each SIMD path gives the plain path's bytes.
  using namespace sys::gfx;
  if (!HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  constexpr int32_t kWidth = 96, kHeight = 80;
  for (const auto path : SimdPaths()) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", seed " << seed);
      Scene scene(seed);
      FastPathCase c = MakeCase(scene);
      c.states.stage.magFilter = c.states.stage.minFilter = TextureFilter::Linear;
      c.u1 = scene.Pick({1.0f, 0.01f, scene.Between(-2, 2)});
      const Texture texture(c.width, c.height, [&](int32_t, int32_t) { return scene.Colour(); }, c.textureFormat);
      const TrianglePairCase pair = MakeTrianglePair(scene, c);
      const int from = scene.Below(4);
      Canvas plain(kWidth, kHeight, c.target, 0xFF305070), simd(kWidth, kHeight, c.target, 0xFF305070);
      auto plainRasterizer = RasterizerFor(plain, Rasterizer::Path::Plain);
      auto simdRasterizer = RasterizerFor(simd, path);
      for (auto* r : {&plainRasterizer, &simdRasterizer}) {
        r->SetStates(c.states);
        r->SetTexture(&texture.view);
        r->DrawQuad(pair.corners[from], pair.corners[(from + 1) % 4], pair.corners[(from + 2) % 4],
                    pair.corners[(from + 3) % 4]);
      }
      ExpectSame(plain, simd);
    }
  }
}

TEST(RasterSimd, EachFastPathTakesTheSpansItIsMadeFor) {
  // The shapes above reach the paths they are meant for; a blend no path
  // knows, and 16-bit texels, go to the general path.
  using namespace sys::gfx;
  if (!HasSimdShader()) GTEST_SKIP() << "no SIMD shader on this processor";
  const Texture texture(32, 16, [](int32_t x, int32_t y) { return 0x80000000u | static_cast<uint32_t>(x * 8 + y); });
  const Texture opaque(32, 16, [](int32_t x, int32_t) { return 0xFF000000u | static_cast<uint32_t>(x); },
                       PixelLayout::X8R8G8B8);
  const Texture narrow(32, 16, [](int32_t, int32_t) { return 0xFFFFFFFFu; }, PixelLayout::R5G6B5);
  Canvas canvas(64, 32, PixelLayout::X8R8G8B8);
  RenderStates over = States2d();
  over.stage.magFilter = over.stage.minFilter = TextureFilter::Linear;
  RenderStates other = over;
  other.destinationBlend = BlendFactor::InverseSourceColour;
  struct Chosen {
    Sampling sampling;
    Writing writing;
    bool copies;
  };
  auto chosen = [&](const RenderStates& states, const Texture& t, float sBase, float sStep, float tStep) {
    DrawSetup setup;
    setup.states = &states;
    setup.target = canvas.view;
    setup.textured = true;
    Span span;
    span.x = 4, span.y = 3, span.count = 20;
    span.s = {sBase, sStep};
    span.t = {5.5f, tStep};
    span.level = &t.view.levels[0];
    span.filter = TextureFilter::Linear;
    const FastSpan fast = FastSpanOf(setup, span);
    return Chosen{fast.sampling, setup.fast.writing, fast.copies};
  };
  const Chosen oneToOne = chosen(over, texture, 2.5f, 1, 0);
  EXPECT_EQ(oneToOne.sampling, Sampling::OneToOne);
  EXPECT_EQ(oneToOne.writing, Writing::Over);
  EXPECT_FALSE(oneToOne.copies);
  const Chosen copy = chosen(over, opaque, 2.5f, 1, 0);
  EXPECT_EQ(copy.sampling, Sampling::OneToOne);
  EXPECT_TRUE(copy.copies);
  EXPECT_EQ(chosen(over, texture, 2.5f, 0.6f, 0).sampling, Sampling::RowBilinear);
  EXPECT_EQ(chosen(over, texture, 2.5f, 0.6f, 0.3f).sampling, Sampling::Bilinear);
  EXPECT_EQ(chosen(other, texture, 2.5f, 1, 0).sampling, Sampling::None);
  EXPECT_EQ(chosen(over, narrow, 2.5f, 1, 0).sampling, Sampling::None);
}

}  // namespace
