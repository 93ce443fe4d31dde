// The 3D device: its description, creation on a target, scenes, clears,
// target switches, viewports, texture binding and forced results.
#include <gtest/gtest.h>

#include "tests/system/gfx3d/Device3dRig.h"

namespace {

using namespace sys::gfx;

using Device3dTest = Device3dRig;

// Colours are 32-bit ARGB with alpha in the top byte. Checks that only ask whether colour arrived
// mask with 0xFFFFFF, so the target's alpha byte plays no part.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;

TEST_F(Device3dTest, ListsOneHardwareDeviceWithTheCapabilitiesTheDisplayReads) {
  const auto devices = Device3d::Enumerate(*device);
  ASSERT_EQ(devices.size(), 1u);
  const Device3dCaps& caps = devices[0];
  EXPECT_TRUE(caps.hardwareRasterization);
  EXPECT_TRUE(caps.hardwareTransformAndLight);
  EXPECT_EQ(caps.renderBitCounts, (std::vector<uint32_t>{16, 32}));
  EXPECT_TRUE(caps.gouraudRgb);
  EXPECT_TRUE(caps.specularGouraudRgb);
  EXPECT_EQ(caps.maxTextureWidth, 2048);
  EXPECT_EQ(caps.maxTextureHeight, 2048);
  EXPECT_EQ(caps.maxTextureAspectRatio, 2048);
  EXPECT_FALSE(caps.squareTexturesOnly);
  EXPECT_FALSE(caps.separateTextureMemories);
  // The device lists a single 16-bit depth format: the viewport clear below reads a depth of 0.25
  // back as 16384 and 1.0 as 65535.
  EXPECT_EQ(caps.depthFormats, (std::vector<PixelFormat>{MakePixelFormat(PixelLayout::Depth16)}));
  EXPECT_EQ(caps.textureFormats.size(), 6u);
}

TEST_F(Device3dTest, TestsAlterTheDescriptionThroughTheAdapter) {
  // config.devices is replaced by one entry, so Enumerate still lists exactly one device, now with
  // hardware rasterization off and a 512 by 512 texture limit.
  AdapterConfig config = Config();
  AdapterDevice plain;
  plain.device3d.hardwareRasterization = false;
  plain.device3d.maxTextureWidth = plain.device3d.maxTextureHeight = 512;
  config.devices = {plain};
  MakeDevice(config);
  const auto devices = Device3d::Enumerate(*device);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_FALSE(devices[0].hardwareRasterization);
  EXPECT_EQ(devices[0].maxTextureWidth, 512);

  // The target and the 3D device are made anew after MakeDevice, so that they sit on the rebuilt
  // device with the changed limits.
  target = MakeTarget(kSide, kSide, PixelLayout::X8R8G8B8, false);
  ASSERT_EQ(MakeDevice3d(target), Result::Ok);
  // The limit is inclusive: a width of 1024 exceeds 512 and is Unsupported, while a texture of
  // exactly 512 is bound.
  EXPECT_EQ(device3d->SetTexture(Make(1024, 1024, kCapsTexture | kCapsSystemMemory)), Result::Unsupported);
  EXPECT_EQ(device3d->SetTexture(Make(512, 512, kCapsTexture | kCapsSystemMemory)), Result::Ok);
}

TEST_F(Device3dTest, IsMadeOnlyOnTargetsItCanDrawInto) {
  // Depth testing starts on for the rig's target, which has a depth surface attached; the last
  // check shows it starts off on a target made without one.
  EXPECT_TRUE(device3d->States().depthEnable);
  struct Case {
    const char* name;
    std::shared_ptr<Surface> on;
    Result expected;
  };
  // Every case uses the enumerated guid, so only the target varies: an 8-bit palette target that
  // has kCaps3dDevice is still refused for its pixel format, while the 16-bit one is accepted.
  const Case cases[] = {
      {"no target", nullptr, Result::InvalidArgument},
      {"without 3D-device caps", MakeTarget(8, 8, PixelLayout::X8R8G8B8, false, 0), Result::InvalidCaps},
      {"16-bit target", MakeTarget(8, 8, PixelLayout::R5G6B5, false), Result::Ok},
      {"8-bit target", Make(8, 8, kCaps3dDevice | kCapsSystemMemory, MakePixelFormat(PixelLayout::Palette8)),
       Result::InvalidPixelFormat},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Device3d> made;
    EXPECT_EQ(Device3d::Create(*device, Device3d::Enumerate(*device)[0].guid, c.on, made), c.expected) << c.name;
  }
  std::unique_ptr<Device3d> made;
  // A guid that Enumerate did not list is refused with InvalidArgument, even on a target that
  // would otherwise be accepted.
  EXPECT_EQ(Device3d::Create(*device, {1, 2, 3, 4}, target, made), Result::InvalidArgument);
  ASSERT_EQ(Device3d::Create(*device, Device3d::Enumerate(*device)[0].guid, MakeTarget(8, 8, PixelLayout::A8R8G8B8, false), made),
            Result::Ok);
  EXPECT_FALSE(made->States().depthEnable);
}

TEST_F(Device3dTest, ForcedResultsReachTheCaller) {
  // Each Force takes effect on one call of its operation: the MakeDevice3d that follows the forced
  // failure succeeds, as does the second EndScene.
  adapter->Force(AdapterOperation::CreateDevice3d, Result::OutOfVideoMemory);
  EXPECT_EQ(MakeDevice3d(target), Result::OutOfVideoMemory);
  ASSERT_EQ(MakeDevice3d(target), Result::Ok);

  ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  adapter->Force(AdapterOperation::DrawPrimitive, Result::OutOfVideoMemory);
  EXPECT_EQ(DrawFan(ScreenQuad(0, 0, 8, 8, kRed)), Result::OutOfVideoMemory);
  // The forced draw failure leaves the target untouched: pixel (1, 1) still has no colour in its
  // RGB bits.
  EXPECT_EQ(ColourAt(*target, 1, 1) & 0xFFFFFF, 0u);
  adapter->Force(AdapterOperation::EndScene, Result::SceneEndFailed);
  EXPECT_EQ(device3d->EndScene(), Result::SceneEndFailed);
  // A failed EndScene keeps the device in its scene, so EndScene can be called again and then
  // succeeds.
  EXPECT_TRUE(device3d->InScene());
  EXPECT_EQ(device3d->EndScene(), Result::Ok);

  adapter->Force(AdapterOperation::SetRenderTarget, Result::CurrentlyNotAvailable);
  EXPECT_EQ(device3d->SetRenderTarget(MakeTarget(8, 8, PixelLayout::X8R8G8B8, false)), Result::CurrentlyNotAvailable);
  EXPECT_EQ(device3d->GetRenderTarget(), target);
  adapter->Force(AdapterOperation::SetViewport, Result::OutOfVideoMemory);
  EXPECT_EQ(device3d->SetViewport({0, 0, 8, 8, 0, 1}), Result::OutOfVideoMemory);
  adapter->Force(AdapterOperation::Clear, Result::OutOfVideoMemory);
  EXPECT_EQ(device3d->Clear(kClearTarget, kRed, 1), Result::OutOfVideoMemory);
}

TEST_F(Device3dTest, DrawsOnlyInsideAScene) {
  // Outside a scene, drawing and EndScene return Failed while Clear works; a second BeginScene
  // inside a scene fails too.
  EXPECT_EQ(DrawFan(ScreenQuad(0, 0, 8, 8, kRed)), Result::Failed);
  EXPECT_EQ(device3d->EndScene(), Result::Failed);
  ASSERT_EQ(device3d->Clear(kClearDepth, 0, 1), Result::Ok);
  ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  EXPECT_EQ(device3d->BeginScene(), Result::Failed);
  // Pixel centres sit on integer coordinates, so the quad from -0.5 to 7.5 covers centres 0 to 7
  // on each axis: (7, 7) turns red and (8, 7) keeps no colour.
  EXPECT_EQ(DrawFan(ScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, kRed)), Result::Ok);
  EXPECT_EQ(device3d->EndScene(), Result::Ok);
  EXPECT_EQ(ColourAt(*target, 7, 7), kRed);
  EXPECT_EQ(ColourAt(*target, 8, 7) & 0xFFFFFF, 0u);
}

TEST_F(Device3dTest, ClearsColourAndDepthOverTheViewportOnly) {
  ASSERT_EQ(device3d->Clear(kClearTarget | kClearDepth, kBlack, 1.0f), Result::Ok);
  // The fields are x, y, width, height and the depth range, so {4, 6, 10, 5} spans columns 4 to 13
  // and rows 6 to 10.
  ASSERT_EQ(device3d->SetViewport({4, 6, 10, 5, 0, 1}), Result::Ok);
  ASSERT_EQ(device3d->Clear(kClearTarget | kClearDepth, kRed, 0.25f), Result::Ok);
  std::shared_ptr<Surface> depth;
  ASSERT_EQ(target->GetAttachedSurface(kCapsDepthBuffer, depth), Result::Ok);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const bool inside = x >= 4 && x < 14 && y >= 6 && y < 11;
      ASSERT_EQ(ColourAt(*target, x, y), inside ? kRed : kBlack) << x << ", " << y;
      // Depth is held in 16 bits: 0.25 times 65535 is 16383.75, read back as 16384, and the first
      // clear's 1.0 gives 65535.
      ASSERT_EQ(PixelAt(*depth, x, y), inside ? 16384u : 65535u) << x << ", " << y;
    }
  }
  std::unique_ptr<Device3d> withoutDepth;
  ASSERT_EQ(Device3d::Create(*device, Device3d::Enumerate(*device)[0].guid, MakeTarget(8, 8, PixelLayout::X8R8G8B8, false),
                             withoutDepth),
            Result::Ok);
  EXPECT_EQ(withoutDepth->Clear(kClearDepth, 0, 1), Result::NoObject);
}

TEST_F(Device3dTest, ViewportMustLieInTheTargetAndClipsDrawing) {
  // Refused are a negative x, a viewport running past the target's side (30 + 8), a zero width and
  // a depth minimum above its maximum; 31 + 1, reaching the side exactly, is accepted.
  EXPECT_EQ(device3d->SetViewport({-1, 0, 8, 8, 0, 1}), Result::InvalidArgument);
  EXPECT_EQ(device3d->SetViewport({30, 0, 8, 8, 0, 1}), Result::InvalidArgument);
  EXPECT_EQ(device3d->SetViewport({0, 0, 0, 8, 0, 1}), Result::InvalidArgument);
  EXPECT_EQ(device3d->SetViewport({0, 0, 8, 8, 0.5f, 0.25f}), Result::InvalidArgument);
  ASSERT_EQ(device3d->SetViewport({31, 31, 1, 1, 0, 1}), Result::Ok);
  ASSERT_EQ(device3d->SetViewport({8, 8, 16, 16, 0, 1}), Result::Ok);
  ASSERT_EQ(device3d->Clear(kClearTarget | kClearDepth, kBlack, 1), Result::Ok);
  ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  // A quad a million pixels past every side is cut to the 16 by 16 viewport at (8, 8), so exactly
  // columns and rows 8 to 23 turn red.
  ASSERT_EQ(DrawFan(ScreenQuad(-1e6f, -1e6f, 1e6f, 1e6f, kRed)), Result::Ok);
  ASSERT_EQ(device3d->EndScene(), Result::Ok);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
      ASSERT_EQ(ColourAt(*target, x, y) == kRed, inside) << x << ", " << y;
    }
  }
}

TEST_F(Device3dTest, DrawsIntoATextureMadeAsATargetWithItsOwnDepth) {
  // The texture is a 16 by 8 target with its own depth surface. Switching to it resets the
  // viewport to its full size, and switching back resets it to the full kSide square.
  auto texture = MakeTarget(16, 8, PixelLayout::A8R8G8B8, true, kCapsTexture | kCaps3dDevice);
  ASSERT_EQ(device3d->Clear(kClearTarget, kBlack, 1), Result::Ok);
  ASSERT_EQ(device3d->SetRenderTarget(texture), Result::Ok);
  EXPECT_EQ(device3d->GetViewport(), (Viewport3d{0, 0, 16, 8, 0, 1}));
  ASSERT_EQ(device3d->Clear(kClearTarget | kClearDepth, 0x00000000, 1), Result::Ok);
  // Taking alpha from the diffuse colour makes each texel hold the vertex colour's 0x80 alpha,
  // which the exact count over the texture needs.
  device3d->States().stage.alphaArg1 = TextureArg::Diffuse;
  ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  ASSERT_EQ(DrawFan(ScreenQuad(-100, -100, 100, 100, 0x80FF0000)), Result::Ok);
  ASSERT_EQ(device3d->EndScene(), Result::Ok);
  EXPECT_EQ(CountNot(*texture, 0x80FF0000), 0);
  // The black clear of the first target survives, because the drawing reached only the texture.
  EXPECT_EQ(CountNot(*target, kBlack), 0);
  ASSERT_EQ(device3d->SetRenderTarget(target), Result::Ok);
  EXPECT_EQ(device3d->GetViewport(), (Viewport3d{0, 0, kSide, kSide, 0, 1}));
}

TEST_F(Device3dTest, DepthSurfaceOfTheTargetIsTestedAndWritten) {
  ASSERT_EQ(device3d->Clear(kClearTarget | kClearDepth, kBlack, 1), Result::Ok);
  ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  // The red quad at depth 0.3 covers pixels 0 to 15, and the green one at 0.6 covers all of them.
  // Green loses the depth test where red wrote 0.3, so (5, 5) stays red, while (20, 20), compared
  // with the cleared 1, turns green.
  ASSERT_EQ(DrawFan(ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, kRed, 0.3f)), Result::Ok);
  ASSERT_EQ(DrawFan(ScreenQuad(-0.5f, -0.5f, 31.5f, 31.5f, 0xFF00FF00, 0.6f)), Result::Ok);
  ASSERT_EQ(device3d->EndScene(), Result::Ok);
  EXPECT_EQ(ColourAt(*target, 5, 5), kRed);
  EXPECT_EQ(ColourAt(*target, 20, 20), 0xFF00FF00u);
}

TEST_F(Device3dTest, RefusesTexturesItCannotSampleAndDrawsOnLostSurfacesNothing) {
  // A surface without kCapsTexture is InvalidCaps, a width of 4096 beyond the 2048 limit is
  // Unsupported, and nullptr unbinds the texture.
  EXPECT_EQ(device3d->SetTexture(Make(8, 8, kCapsSystemMemory)), Result::InvalidCaps);
  EXPECT_EQ(device3d->SetTexture(Make(4096, 4, kCapsTexture | kCapsSystemMemory)), Result::Unsupported);
  EXPECT_EQ(device3d->SetTexture(nullptr), Result::Ok);

  auto video = MakeTarget(8, 8, PixelLayout::X8R8G8B8, false, kCaps3dDevice);
  auto onVideo = Make(8, 8, kCaps3dDevice | kCapsVideoMemory, MakePixelFormat(PixelLayout::X8R8G8B8));
  ASSERT_EQ(device3d->SetRenderTarget(onVideo), Result::Ok);
  // After the video-memory target is lost, BeginScene and EndScene still succeed, while the draw
  // and the clear between them report SurfaceLost.
  adapter->LoseVideoSurfaces();
  ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  EXPECT_EQ(DrawFan(ScreenQuad(0, 0, 8, 8, kRed)), Result::SurfaceLost);
  EXPECT_EQ(device3d->Clear(kClearTarget, kRed, 1), Result::SurfaceLost);
  ASSERT_EQ(device3d->EndScene(), Result::Ok);
}

TEST_F(Device3dTest, AMinifiedTextureIsSampledFromItsSmallerLevel) {
  SurfaceDesc desc = DescOf(16, 16, kCapsTexture | kCapsSystemMemory, MakePixelFormat(PixelLayout::X8R8G8B8));
  // With two levels, the surface attached with kCapsMipmap is the level below, filled blue while
  // the top level is red.
  desc.mipMapCount = 2;
  std::shared_ptr<Surface> texture;
  ASSERT_EQ(device->CreateSurface(desc, texture), Result::Ok);
  std::shared_ptr<Surface> half;
  ASSERT_EQ(texture->GetAttachedSurface(kCapsMipmap, half), Result::Ok);
  ASSERT_EQ(texture->Fill(nullptr, PixelFromArgb(texture->Format(), kRed)), Result::Ok);
  ASSERT_EQ(half->Fill(nullptr, PixelFromArgb(half->Format(), 0xFF0000FF)), Result::Ok);
  ASSERT_EQ(device3d->Clear(kClearTarget | kClearDepth, kBlack, 1), Result::Ok);
  device3d->States().cullMode = CullMode::None;
  // Point mip filtering picks a single level, so each sampled pixel is exactly red or exactly
  // blue.
  device3d->States().stage.mipFilter = MipFilter::Point;
  ASSERT_EQ(device3d->SetTexture(texture), Result::Ok);
  auto quad = [](float side) {
    // Corners from -0.5 to side - 0.5 cover pixel centres 0 to side - 1 and stretch the whole
    // texture over them. At 16 that is one texel per pixel; at 8 it is two texels per pixel, which
    // moves sampling to the smaller level.
    auto corners = ScreenQuad(-0.5f, -0.5f, side - 0.5f, side - 0.5f);
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      corners[k].u = uv[k][0];
      corners[k].v = uv[k][1];
    }
    return corners;
  };
  ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  ASSERT_EQ(DrawFan(quad(16)), Result::Ok);
  EXPECT_EQ(ColourAt(*target, 3, 3), kRed) << "drawn at its size: the largest level";
  ASSERT_EQ(DrawFan(quad(8)), Result::Ok);
  EXPECT_EQ(ColourAt(*target, 3, 3), 0xFF0000FFu) << "drawn at half its size: the level below";
  ASSERT_EQ(device3d->EndScene(), Result::Ok);
}

// Where a texture's alpha is not 0 is kept with it from draw to draw: once
// its pixels change, a turned bilinear draw reads the new ones everywhere.
TEST_F(Device3dTest, ATurnedTextureDrawnAfterItsPixelsChangeShowsTheNewOnes) {
  constexpr uint32_t kGreen = 0xFF00FF00;
  auto texture = Make(16, 16, kCapsTexture | kCapsSystemMemory, MakePixelFormat(PixelLayout::A8R8G8B8));
  // paint clears every texel to 0, alpha included, before it fills one half, so after each call
  // only that half has alpha.
  auto paint = [&](const Rect& half, uint32_t colour) {
    ASSERT_EQ(texture->Fill(nullptr, 0), Result::Ok);
    ASSERT_EQ(texture->Fill(&half, PixelFromArgb(texture->Format(), colour)), Result::Ok);
  };
  RenderStates& states = device3d->States();
  states.cullMode = CullMode::None;
  states.depthEnable = false;
  // Source-alpha blending lets texels whose alpha is 0 leave the black clear showing, so only the
  // painted half appears.
  states.blendEnable = true;
  states.sourceBlend = BlendFactor::SourceAlpha;
  states.destinationBlend = BlendFactor::InverseSourceAlpha;
  states.stage.magFilter = states.stage.minFilter = TextureFilter::Linear;
  states.stage.addressU = states.stage.addressV = TextureAddress::Clamp;
  ASSERT_EQ(device3d->SetTexture(texture), Result::Ok);
  // A square of 20 pixels turned by 30 degrees about the target's centre.
  std::vector<TransformedVertex> corners;
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& [u, v] : uv) {
    const float x = (u - 0.5f) * 20, y = (v - 0.5f) * 20;
    // The square is turned by 30 degrees: 0.866 and 0.5 are the cosine and sine, applied to
    // offsets from -10 to 10 about (16, 16).
    TransformedVertex corner = Screen(16 + 0.866f * x - 0.5f * y, 16 + 0.5f * x + 0.866f * y);
    corner.u = u, corner.v = v;
    corners.push_back(corner);
  }
  auto draw = [&] {
    ASSERT_EQ(device3d->Clear(kClearTarget, kBlack, 1), Result::Ok);
    ASSERT_EQ(device3d->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawFan(corners), Result::Ok);
    ASSERT_EQ(device3d->EndScene(), Result::Ok);
  };
  auto count = [&](uint32_t colour) { return kSide * kSide - CountNot(*target, colour); };
  // The left half is painted red first. The second paint empties it and fills the right half
  // green, so any red in the second draw would come from the first picture.
  paint(Rect{0, 0, 8, 16}, kRed);
  draw();
  EXPECT_GT(count(kRed), 40);
  EXPECT_EQ(count(kGreen), 0);
  paint(Rect{8, 0, 16, 16}, kGreen);
  draw();
  EXPECT_EQ(count(kRed), 0);
  EXPECT_GT(count(kGreen), 40);
}

}  // namespace
