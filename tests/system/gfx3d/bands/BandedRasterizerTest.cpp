// Draws played back in bands give the bytes of one thread, for every count
// of workers and target height, also where one draw samples what another writes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "system/gfx/raster/BandWorkers.h"
#include "system/gfx/raster/BandedRasterizer.h"
#include "tests/system/gfx3d/RasterKit.h"

namespace {

using namespace sys::gfx;
using rasterkit::Canvas;
using rasterkit::Texture;
using rasterkit::Vertex;

// Sets the worker count for a test and puts the machine's back after it;
// even the tests' small recordings are drawn in bands.
class WorkerCountRig : public testing::Test {
 protected:
  void SetUp() override { SetLeastBandedWork(0); }
  void TearDown() override {
    SetWorkerCount(0);
    SetLeastBandedWork(-1);
  }
};

uint32_t Checker(int32_t x, int32_t y) {
  const uint32_t alpha = static_cast<uint32_t>(40 + (x * 13 + y * 7) % 216) << 24;
  return alpha | (((x / 2 + y / 2) % 2) ? 0x00E03010 : 0x002080F0) | static_cast<uint32_t>(x * 16) << 8;
}

Texture MipmappedChecker() {
  Texture texture(32, 32, Checker);
  for (int level = 1; level < 6; ++level) {
    texture.AddLevel([level](int32_t x, int32_t y) { return Checker(x << level, y << level) ^ 0x00101010; });
  }
  return texture;
}

RenderStates Blended(BlendFactor source, BlendFactor destination, TextureFilter filter) {
  RenderStates states = rasterkit::States2d();
  states.sourceBlend = source;
  states.destinationBlend = destination;
  states.stage.magFilter = states.stage.minFilter = filter;
  return states;
}

// A canvas's pixels as a texture of one level.
TextureView TextureOf(const Canvas& canvas) {
  TextureView view;
  view.levels[0] = {canvas.view.pixels, canvas.view.pitch, canvas.view.width, canvas.view.height, canvas.view.format,
                    false, {}};
  view.levelCount = 1;
  return view;
}

// A quad of side `size` turned by `angle` round (cx, cy), the texture's
// corners on its corners.
std::vector<TransformedVertex> TurnedQuad(float cx, float cy, float size, float angle, uint32_t diffuse) {
  std::vector<TransformedVertex> corners;
  const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    const float a = angle + static_cast<float>(k) * 1.5707964f - 2.3561945f;
    corners.push_back(Vertex(cx + size * 0.7071f * std::cos(a), cy + size * 0.7071f * std::sin(a), u[k], v[k], diffuse));
  }
  return corners;
}

// The layers of a play-screen frame, and more: a backdrop, rotated and
// scaled sprites blended in three ways, the strips of a wipe, Gouraud and perspective with
// mipmaps, depth-tested shapes, tall shapes shown in a few rows, lines and
// rows of text, a narrower viewport, and a picture drawn off-screen and then sampled, drawn over
// and sampled again.
template <typename Face>
void DrawScene(Face& face, Canvas& canvas, Canvas& offscreen, const Texture& checker, const Texture& mipmapped) {
  face.SetTarget(canvas.view, canvas.depthView);
  face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
  face.SetTexture(&checker.view);
  face.SetStates(Blended(BlendFactor::One, BlendFactor::Zero, TextureFilter::Linear));
  face.DrawQuad(Vertex(-3, -2, 0, 0), Vertex(100.5f, -2, 1, 0), Vertex(100.5f, 70, 1, 1), Vertex(-3, 70, 0, 1));

  face.SetStates(Blended(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, TextureFilter::Linear));
  for (int k = 0; k < 12; ++k) {
    const auto q = TurnedQuad(8.0f + 7.3f * static_cast<float>(k), 5.0f + 4.9f * static_cast<float>(k),
                              6.0f + static_cast<float>(k % 5) * 5.5f, 0.37f * static_cast<float>(k),
                              0xFF000000u | (0x30405u * static_cast<uint32_t>(k + 1)));
    face.DrawQuad(q[0], q[1], q[2], q[3]);
  }
  face.SetStates(Blended(BlendFactor::SourceAlpha, BlendFactor::One, TextureFilter::Point));
  for (int k = 0; k < 5; ++k) {
    const auto q = TurnedQuad(80.0f - 13.0f * static_cast<float>(k), 9.0f + 11.0f * static_cast<float>(k), 21.0f,
                              -0.8f * static_cast<float>(k), 0x9FFFE0C0u);
    face.DrawTriangle(q[0], q[1], q[2]);
    face.DrawTriangle(q[0], q[2], q[3]);
  }

  // The strips of a wipe, a triangle list's rectangles.
  face.SetStates(Blended(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, TextureFilter::Linear));
  for (int k = 0; k < 8; ++k) {
    const float x0 = 4.12f + 11.52f * static_cast<float>(k), x1 = x0 + 11.52f;
    const float u0 = static_cast<float>(k) / 8, u1 = static_cast<float>(k + 1) / 8;
    const TransformedVertex strip[6] = {Vertex(x0, 20.5f, u0, 0), Vertex(x1, 20.5f, u1, 0), Vertex(x0, 47, u0, 1),
                                        Vertex(x1, 20.5f, u1, 0), Vertex(x1, 47, u1, 1),    Vertex(x0, 47, u0, 1)};
    face.DrawTrianglePair(strip, strip + 3);
  }

  RenderStates gouraud = Blended(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, TextureFilter::Linear);
  gouraud.stage.mipFilter = MipFilter::Point;
  gouraud.stage.addressU = gouraud.stage.addressV = TextureAddress::Wrap;
  face.SetStates(gouraud);
  face.SetTexture(&mipmapped.view);
  face.DrawTriangle(Vertex(2, 58, 0, 4, 0xFFFF0000, 0, 1.0f), Vertex(95, 50, 4, 4, 0x8000FF00, 0, 0.25f),
                    Vertex(50, 3, 2, 0, 0xFF0000FF, 0, 0.1f));

  RenderStates depth = gouraud;
  depth.depthEnable = true;
  face.SetStates(depth);
  face.SetTexture(nullptr);
  face.DrawTriangle(Vertex(10, 10, 0, 0, 0xFF10A0F0, 0.2f), Vertex(90, 30, 0, 0, 0xFFF0A010, 0.9f),
                    Vertex(20, 55, 0, 0, 0xFF808080, 0.5f));
  face.DrawTriangle(Vertex(85, 8, 0, 0, 0xC0FFFFFF, 0.6f), Vertex(60, 58, 0, 0, 0xC0000000, 0.1f),
                    Vertex(5, 25, 0, 0, 0xC0FF00FF, 0.7f));

  // Shapes over every row, shown in a few rows only: a band left outside
  // them may be the first to reach a shape its neighbours draw. A quad
  // whose colours do not lie in one plane is drawn as its two triangles.
  face.SetViewport({0, canvas.view.height / 2, canvas.view.width, canvas.view.height / 2 + 3});
  face.SetStates(gouraud);
  face.DrawQuad(Vertex(3, -1, 0, 0, 0xFFFF0000), Vertex(90, 2, 0, 0, 0xFF00FF00),
                Vertex(80, 70, 0, 0, 0xFF0000FF), Vertex(1, 64, 0, 0, 0x10FFFFFF));
  face.SetTexture(&checker.view);
  const auto tall = TurnedQuad(48.0f, 30.0f, 75.0f, 0.2f, 0xC0FFFFFF);
  face.DrawQuad(tall[0], tall[1], tall[2], tall[3]);
  face.DrawTriangle(tall[0], tall[1], tall[2]);
  face.SetTexture(nullptr);

  face.SetViewport({5, 7, 90, 50});
  face.SetStates(rasterkit::States2d());
  for (int k = 0; k < 9; ++k) {
    const float f = static_cast<float>(k);
    face.DrawLine(Vertex(1 + 3 * f, 3 + 5 * f, 0, 0, 0xFFFFFF00), Vertex(96 - 4 * f, 60 - 2 * f, 0, 0, 0x80FF0000));
  }
  std::vector<TransformedVertex> text;
  for (int row = 0; row < 40; ++row) {
    const float y = 8.5f + static_cast<float>(row);
    text.push_back(Vertex(10.25f + static_cast<float>(row % 7), y, 0, 0, 0xC0FFFFFF));
    text.push_back(Vertex(60.75f - static_cast<float>(row % 5), y, 0, 0, 0xC0FFFFFF));
  }
  face.DrawLineList(text.data(), static_cast<uint32_t>(text.size()));

  // Off-screen: drawn, sampled onto the canvas, drawn over, sampled again.
  const TextureView picture = TextureOf(offscreen);
  for (int pass = 0; pass < 2; ++pass) {
    face.SetTarget(offscreen.view, DepthView{});
    face.SetViewport({0, 0, offscreen.view.width, offscreen.view.height});
    face.SetTexture(&checker.view);
    face.SetStates(Blended(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, TextureFilter::Linear));
    const auto q = TurnedQuad(8.5f, 6.5f, 9.0f + 3.0f * static_cast<float>(pass), 0.5f, 0xFFFFFFFF);
    face.DrawQuad(q[0], q[1], q[2], q[3]);
    face.SetTarget(canvas.view, canvas.depthView);
    face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
    face.SetTexture(&picture);
    const auto shown = TurnedQuad(30.0f + 35.0f * static_cast<float>(pass), 40.0f, 30.0f, -0.3f, 0xFFFFFFFF);
    face.DrawQuad(shown[0], shown[1], shown[2], shown[3]);
  }
}

struct Frame {
  explicit Frame(int32_t width, int32_t height)
      : canvas(width, height, PixelLayout::A8R8G8B8, 0xFF102030), offscreen(17, 13, PixelLayout::A8R8G8B8, 0x80FF8040) {}
  Canvas canvas;
  Canvas offscreen;
};

using BandedRasterizerTest = WorkerCountRig;

TEST_F(BandedRasterizerTest, GivesTheBytesOfOneThreadForEveryWorkerCountAndHeight) {
  const Texture checker(16, 16, Checker);
  const Texture mipmapped = MipmappedChecker();
  for (const auto& [width, height] : {std::pair{97, 61}, {64, 1}, {31, 7}, {50, 64}}) {
    Frame alone(width, height);
    Rasterizer one;
    DrawScene(one, alone.canvas, alone.offscreen, checker, mipmapped);
    for (int count = 1; count <= kMaxWorkers; ++count) {
      SCOPED_TRACE(testing::Message() << count << " workers, " << width << " x " << height);
      SetWorkerCount(count);
      Frame banded(width, height);
      BandedRasterizer bands;
      DrawScene(bands, banded.canvas, banded.offscreen, checker, mipmapped);
      EXPECT_EQ(bands.HasPending(), count > 1) << "the draws wait for their bands";
      bands.Finish();
      EXPECT_FALSE(bands.HasPending());
      EXPECT_EQ(banded.canvas.bytes, alone.canvas.bytes);
      EXPECT_EQ(banded.canvas.depth, alone.canvas.depth);
      EXPECT_EQ(banded.offscreen.bytes, alone.offscreen.bytes);
    }
  }
}

TEST_F(BandedRasterizerTest, BothShadersGiveTheirOwnBytesInBands) {
  const Texture checker(16, 16, Checker);
  const Texture mipmapped = MipmappedChecker();
  for (const Rasterizer::Path path : {Rasterizer::Path::Plain, Rasterizer::Path::Simd}) {
    Frame alone(97, 61), banded(97, 61);
    Rasterizer one;
    one.SetPath(path);
    DrawScene(one, alone.canvas, alone.offscreen, checker, mipmapped);
    SetWorkerCount(5);
    BandedRasterizer bands;
    bands.SetPath(path);
    DrawScene(bands, banded.canvas, banded.offscreen, checker, mipmapped);
    bands.Finish();
    EXPECT_EQ(banded.canvas.bytes, alone.canvas.bytes);
  }
}

TEST_F(BandedRasterizerTest, ATextureViewNeedNotOutliveTheCallThatSetsIt) {
  // The caller's view is overwritten after each call: draws drawn at once
  // and draws recorded alike keep what was set, and a view of other pixels
  // set later is still told apart from it.
  const Texture checker(16, 16, Checker), other(16, 16, [](int32_t x, int32_t y) { return Checker(y, x) ^ 0xFF; });
  auto draw = [&](auto& face, Canvas& canvas, bool reuseView) {
    face.SetTarget(canvas.view, DepthView{});
    face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
    face.SetStates(Blended(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, TextureFilter::Linear));
    TextureView view;
    for (int k = 0; k < 6; ++k) {
      const Texture& shown = k % 3 == 2 ? other : checker;
      view = shown.view;
      face.SetTexture(&view);
      if (reuseView) view = (&shown == &checker ? other : checker).view;
      const float x = 7.0f * static_cast<float>(k);
      face.DrawQuad(Vertex(x, 3, 0, 0), Vertex(x + 30.5f, 1, 1, 0), Vertex(x + 28, 40, 1, 1), Vertex(x - 2, 37, 0, 1));
    }
  };
  Canvas alone(80, 48);
  Rasterizer one;
  draw(one, alone, false);
  for (int count : {1, 4}) {
    SCOPED_TRACE(testing::Message() << count << " workers");
    SetWorkerCount(count);
    Canvas banded(80, 48);
    BandedRasterizer bands;
    draw(bands, banded, true);
    bands.Finish();
    EXPECT_EQ(banded.bytes, alone.bytes);
  }
}

TEST_F(BandedRasterizerTest, RecordingsOfLittleWorkAreDrawnByTheirOwnThreadAlone) {
  SetLeastBandedWork(-1);
  SetWorkerCount(4);
  const Texture picture(512, 256, Checker);
  // Quads of the picture on a 1024 x 600 canvas, each of 512 x 256 pixels
  // at scale 1: a copy at its size costs a pixel a pixel, a scaled or
  // turned one more.
  struct Case {
    const char* name;
    int quads;
    float scale;
    float angle;
    bool banded;
  };
  const Case cases[] = {
      {"a copy at the picture's size", 1, 1, 0, false},
      {"seven copies at its size", 7, 1, 0, false},
      {"nine copies at its size", 9, 1, 0, true},
      {"a little turned sprite", 1, 0.2f, 0.4f, false},
      {"twice the picture's size", 1, 2, 0, true},
      {"turned at its size", 3, 1, 0.4f, true},
  };
  for (const Case& c : cases) {
    auto draw = [&](auto& face, Canvas& canvas) {
      face.SetTarget(canvas.view, DepthView{});
      face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
      face.SetStates(Blended(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, TextureFilter::Linear));
      face.SetTexture(&picture.view);
      for (int k = 0; k < c.quads; ++k) {
        const float x = static_cast<float>(k % 3) * 250.0f, y = static_cast<float>(k / 3) * 150.0f;
        if (c.angle == 0) {
          const float w = 512 * c.scale, h = 256 * c.scale;
          face.DrawQuad(Vertex(x, y, 0, 0), Vertex(x + w, y, 1, 0), Vertex(x + w, y + h, 1, 1), Vertex(x, y + h, 0, 1));
        } else {
          const auto q = TurnedQuad(x + 300, y + 300, 512 * c.scale, c.angle, 0xFFFFFFFF);
          face.DrawQuad(q[0], q[1], q[2], q[3]);
        }
      }
    };
    Canvas alone(1024, 600), banded(1024, 600);
    Rasterizer one;
    draw(one, alone);
    BandedRasterizer bands;
    const uint64_t opened = BandWorkers::Shared().StreamsOpened();
    draw(bands, banded);
    bands.Finish();
    EXPECT_EQ(BandWorkers::Shared().StreamsOpened() != opened, c.banded) << c.name;
    EXPECT_EQ(banded.bytes, alone.bytes) << c.name;
  }
}

TEST_F(BandedRasterizerTest, ALittleRecordingAfterOneOfMuchWorkGivesTheBytesOfOneThread) {
  // The workers are called at the first draw after a recording drawn in
  // bands; a recording that stays little is still drawn alone.
  SetLeastBandedWork(-1);
  SetWorkerCount(4);
  const Texture picture(512, 256, Checker);
  auto draw = [&](auto& face, Canvas& canvas, int quads, float scale) {
    face.SetTarget(canvas.view, DepthView{});
    face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
    face.SetStates(Blended(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, TextureFilter::Linear));
    face.SetTexture(&picture.view);
    for (int k = 0; k < quads; ++k) {
      const auto q = TurnedQuad(300 + static_cast<float>(k % 3) * 250.0f, 300 + static_cast<float>(k / 3) * 150.0f,
                                512 * scale, 0.4f, 0xFFFFFFFF);
      face.DrawQuad(q[0], q[1], q[2], q[3]);
    }
  };
  struct Recording {
    int quads;
    float scale;
  };
  BandedRasterizer bands;
  for (const Recording recording : {Recording{6, 1}, Recording{1, 0.2f}, Recording{1, 0.2f}, Recording{6, 1}}) {
    SCOPED_TRACE(testing::Message() << recording.quads << " quads at scale " << recording.scale);
    Canvas alone(1024, 600), banded(1024, 600);
    Rasterizer one;
    draw(one, alone, recording.quads, recording.scale);
    draw(bands, banded, recording.quads, recording.scale);
    bands.Finish();
    EXPECT_EQ(banded.bytes, alone.bytes);
  }
}

TEST_F(BandedRasterizerTest, ADrawSamplingItsOwnTargetIsDrawnAfterEverythingBeforeIt) {
  auto draw = [](auto& face, Canvas& canvas) {
    face.SetTarget(canvas.view, DepthView{});
    face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
    face.SetStates(rasterkit::States2d());
    face.SetTexture(nullptr);
    face.DrawQuad(Vertex(2, 2, 0, 0, 0xFFFF0000), Vertex(30, 2, 0, 0, 0xFFFF0000), Vertex(30, 20, 0, 0, 0xFFFF0000),
                  Vertex(2, 20, 0, 0, 0xFFFF0000));
    const TextureView itself = TextureOf(canvas);
    face.SetTexture(&itself);
    face.DrawQuad(Vertex(10, 10, 0, 0), Vertex(40, 10, 1, 0), Vertex(40, 30, 1, 1), Vertex(10, 30, 0, 1));
  };
  Canvas alone(41, 33), banded(41, 33);
  Rasterizer one;
  draw(one, alone);
  SetWorkerCount(4);
  BandedRasterizer bands;
  draw(bands, banded);
  bands.Finish();
  EXPECT_EQ(banded.bytes, alone.bytes);
}

// Enough drawing that the bands start on it while it is still recorded:
// rows of turned sprites over a backdrop, a picture drawn off-screen and
// sampled while draws into the canvas still wait (which finishes them in
// the middle of the recording), the canvas drawn over itself, and more
// sprites after each.
template <typename Face>
void DrawLongScene(Face& face, Canvas& canvas, Canvas& offscreen, const Texture& checker) {
  auto sprites = [&](int first, int count) {
    face.SetTarget(canvas.view, canvas.depthView);
    face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
    face.SetTexture(&checker.view);
    for (int k = first; k < first + count; ++k) {
      const BlendFactor destination = k % 3 == 0 ? BlendFactor::One : BlendFactor::InverseSourceAlpha;
      face.SetStates(Blended(BlendFactor::SourceAlpha, destination, k % 2 ? TextureFilter::Linear : TextureFilter::Point));
      const auto q = TurnedQuad(static_cast<float>((k * 37) % canvas.view.width),
                                static_cast<float>((k * 53) % canvas.view.height), 8.0f + static_cast<float>(k % 9) * 6.0f,
                                0.21f * static_cast<float>(k), 0xFF000000u | (0x10203u * static_cast<uint32_t>(k % 80)));
      face.DrawQuad(q[0], q[1], q[2], q[3]);
    }
  };
  face.SetTarget(canvas.view, canvas.depthView);
  face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
  face.SetTexture(&checker.view);
  face.SetStates(Blended(BlendFactor::One, BlendFactor::Zero, TextureFilter::Linear));
  const auto w = static_cast<float>(canvas.view.width), h = static_cast<float>(canvas.view.height);
  face.DrawQuad(Vertex(0, 0, 0, 0), Vertex(w, 0, 3, 0), Vertex(w, h, 3, 2), Vertex(0, h, 0, 2));
  sprites(0, 150);

  const TextureView picture = TextureOf(offscreen);
  face.SetTarget(offscreen.view, DepthView{});
  face.SetViewport({0, 0, offscreen.view.width, offscreen.view.height});
  face.SetStates(Blended(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, TextureFilter::Linear));
  const auto inside = TurnedQuad(8.5f, 6.5f, 12.0f, 0.5f, 0xFFFFFFFF);
  face.DrawQuad(inside[0], inside[1], inside[2], inside[3]);
  face.SetTarget(canvas.view, canvas.depthView);
  face.SetViewport({0, 0, canvas.view.width, canvas.view.height});
  face.SetTexture(&picture);
  const auto shown = TurnedQuad(w / 2, h / 2, h / 2, -0.3f, 0xFFFFFFFF);
  face.DrawQuad(shown[0], shown[1], shown[2], shown[3]);
  sprites(150, 150);

  const TextureView itself = TextureOf(canvas);
  face.SetTexture(&itself);
  face.DrawQuad(Vertex(w / 4, h / 4, 0, 0), Vertex(w, h / 4, 1, 0), Vertex(w, h, 1, 1), Vertex(w / 4, h, 0, 1));
  sprites(300, 150);
}

TEST_F(BandedRasterizerTest, ALongSceneDrawnWhileRecordedGivesTheBytesOfOneThread) {
  const Texture checker(16, 16, Checker);
  Frame alone(300, 221);
  Rasterizer one;
  DrawLongScene(one, alone.canvas, alone.offscreen, checker);
  for (const int count : {2, 3, 4, 8}) {
    SCOPED_TRACE(testing::Message() << count << " workers");
    SetWorkerCount(count);
    BandedRasterizer bands;
    // The first recording of a target splits it evenly, the next as the
    // first one's work suggests.
    for (int again = 0; again < 2; ++again) {
      Frame banded(300, 221);
      DrawLongScene(bands, banded.canvas, banded.offscreen, checker);
      bands.Finish();
      EXPECT_EQ(banded.canvas.bytes, alone.canvas.bytes) << "recording " << again;
      EXPECT_EQ(banded.offscreen.bytes, alone.offscreen.bytes) << "recording " << again;
    }
  }
}

TEST_F(BandedRasterizerTest, TwoRecordingsOnOneThreadAtOnceEachGiveTheBytesOfOneThread) {
  const Texture checker(16, 16, Checker);
  Frame first(300, 221), second(300, 221), alone(300, 221);
  Rasterizer one;
  DrawLongScene(one, alone.canvas, alone.offscreen, checker);
  SetWorkerCount(4);
  BandedRasterizer bands, others;
  DrawLongScene(bands, first.canvas, first.offscreen, checker);
  // The workers are busy with the first recording: the second plays its
  // bands on this thread when it finishes.
  DrawLongScene(others, second.canvas, second.offscreen, checker);
  others.Finish();
  bands.Finish();
  EXPECT_EQ(first.canvas.bytes, alone.canvas.bytes);
  EXPECT_EQ(second.canvas.bytes, alone.canvas.bytes);
}

}  // namespace
