// The 3D device with its draws played back in bands: whatever reads or
// writes a surface that pending draws use waits for them first.
#include <gtest/gtest.h>

#include <functional>

#include "system/gfx/raster/BandWorkers.h"
#include "system/gfx/raster/BandedRasterizer.h"
#include "tests/system/gfx3d/Device3dRig.h"

namespace {

using namespace sys::gfx;

// Opaque ARGB colours, matched exactly against what is read back.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

class BandedDeviceTest : public Device3dRig {
 protected:
  void SetUp() override {
    // With four workers and a least banded work of 0, even one quad is played back in bands, so
    // each test below has draws pending.
    SetWorkerCount(4);
    SetLeastBandedWork(0);
    Device3dRig::SetUp();
    device3d->States().depthEnable = false;
    device3d->States().cullMode = CullMode::None;
    ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  }
  // Zero and -1 put back the machine's worker count and the default threshold for the tests that
  // follow.
  void TearDown() override {
    SetWorkerCount(0);
    SetLeastBandedWork(-1);
  }

  std::shared_ptr<Surface> SolidTexture(uint32_t argb, uint32_t extraCaps = 0) {
    // The texture is 8 x 8 with texture caps plus any extra ones asked for. It is filled solid, so
    // any texel sampled has this colour.
    auto texture = MakeTarget(8, 8, PixelLayout::A8R8G8B8, false, kCapsTexture | extraCaps);
    EXPECT_EQ(texture->Fill(nullptr, argb), Result::Ok);
    return texture;
  }

  // A quad over the whole target showing the bound texture.
  Result DrawTexturedQuad() {
    // The u and v values put the texture's corners in order on the quad's corners, so it is
    // stretched over the whole target.
    auto quad = ScreenQuad(0, 0, kSide, kSide);
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) quad[k].u = u[k], quad[k].v = v[k];
    return DrawFan(quad);
  }

  // The target's pixels as the device left them, read without waiting.
  uint32_t PeekCentre() {
    LockedPixels pixels;
    EXPECT_EQ(target->LockForRendering(pixels), Result::Ok);
    // The offset is row kSide / 2, and kSide * 2 bytes is column kSide / 2 when pixels take four
    // bytes.
    const uint32_t value = ArgbFromPixel(pixels.format, ReadPixel(pixels.bits + (kSide / 2) * pixels.pitch + kSide * 2,
                                                                  pixels.format.BytesPerPixel()));
    EXPECT_EQ(target->Unlock(), Result::Ok);
    return value;
  }
};

TEST_F(BandedDeviceTest, EveryReadOfTheTargetSeesTheDrawsBeforeIt) {
  struct Case {
    const char* name;
    std::function<uint32_t()> read;
  };
  // Each case reads through a different path, and each must wait for the pending red quad.
  const Case cases[] = {
      {"lock", [this] { return ColourAt(*target, 3, kSide - 1); }},
      {"blit from it",
       [this] {
         auto copy = Make(kSide, kSide, PixelLayout::X8R8G8B8);
         EXPECT_EQ(copy->Blit(nullptr, *target, nullptr, kBlitWait), Result::Ok);
         return ColourAt(*copy, 3, kSide - 1);
       }},
      {"fast blit from it",
       [this] {
         auto copy = Make(kSide, kSide, PixelLayout::X8R8G8B8);
         EXPECT_EQ(copy->BlitFast(0, 0, *target, nullptr, kBlitWait), Result::Ok);
         return ColourAt(*copy, 3, kSide - 1);
       }},
      {"end of the scene",
       [this] {
         // PeekCentre does not wait, so red shows only if EndScene itself finished the bands.
         EXPECT_EQ(device3d->EndScene(), Result::Ok);
         return PeekCentre();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DrawFan(ScreenQuad(0, 0, kSide, kSide, kRed)), Result::Ok);
    EXPECT_EQ(c.read(), kRed);
    // Clearing to opaque black means the next case's red cannot come from this one's quad.
    EXPECT_EQ(device3d->Clear(kClearTarget, 0xFF000000, 1.0f), Result::Ok);
    // Only the end-of-scene case leaves the scene closed.
    if (!device3d->InScene()) ASSERT_EQ(device3d->BeginScene(), Result::Ok);
  }
}

TEST_F(BandedDeviceTest, WritesToTheTargetComeAfterTheDrawsBeforeThem) {
  ASSERT_EQ(DrawFan(ScreenQuad(0, 0, kSide, kSide, kRed)), Result::Ok);
  // If the clear ran before the pending quad's bands, red would cover the blue.
  ASSERT_EQ(device3d->Clear(kClearTarget, kBlue, 1.0f), Result::Ok);
  EXPECT_EQ(ColourAt(*target, 5, 5), kBlue) << "cleared after the draw";
  ASSERT_EQ(DrawFan(ScreenQuad(0, 0, kSide, kSide, kRed)), Result::Ok);
  // Zero alpha is filled here, yet kGreen with full alpha is what the test expects to read back.
  ASSERT_EQ(target->Fill(nullptr, 0x0000FF00), Result::Ok);
  EXPECT_EQ(ColourAt(*target, 5, 5), kGreen) << "filled after the draw";
}

TEST_F(BandedDeviceTest, ATextureWrittenAfterADrawIsSampledAsItWasWhenDrawn) {
  auto texture = SolidTexture(kRed);
  ASSERT_EQ(device3d->SetTexture(texture), Result::Ok);
  ASSERT_EQ(DrawTexturedQuad(), Result::Ok);
  // The draw must sample red even though the texture is written before the bands run, so this fill
  // waits for them.
  ASSERT_EQ(texture->Fill(nullptr, kBlue), Result::Ok);
  LockedPixels pixels;
  ASSERT_EQ(texture->Lock(nullptr, pixels), Result::Ok);
  ASSERT_EQ(texture->Unlock(), Result::Ok);
  EXPECT_EQ(ColourAt(*target, 7, 9), kRed);
}

TEST_F(BandedDeviceTest, SurfacesDrawnWithStayAliveUntilTheBandsFinish) {
  auto texture = SolidTexture(kGreen);
  ASSERT_EQ(device3d->SetTexture(texture), Result::Ok);
  ASSERT_EQ(DrawTexturedQuad(), Result::Ok);
  ASSERT_EQ(device3d->SetTexture(nullptr), Result::Ok);
  // This drops the test's reference. The pending draw must still sample green, so the bands keep
  // the texture alive.
  texture.reset();
  EXPECT_EQ(ColourAt(*target, 20, 30), kGreen);
}

TEST_F(BandedDeviceTest, APictureDrawnOffScreenAndThenSampledShowsWhatWasDrawnIntoIt) {
  // The device caps let the texture serve as a render target. It starts red, and each pass draws a
  // new colour into it, which sampling must wait for.
  auto picture = SolidTexture(kRed, kCaps3dDevice);
  for (const uint32_t colour : {kGreen, kBlue}) {
    ASSERT_EQ(device3d->SetRenderTarget(picture), Result::Ok);
    ASSERT_EQ(DrawFan(ScreenQuad(0, 0, 8, 8, colour)), Result::Ok);
    ASSERT_EQ(device3d->SetRenderTarget(target), Result::Ok);
    ASSERT_EQ(device3d->SetTexture(picture), Result::Ok);
    ASSERT_EQ(DrawTexturedQuad(), Result::Ok);
    ASSERT_EQ(device3d->SetTexture(nullptr), Result::Ok);
    EXPECT_EQ(ColourAt(*target, 16, 16), colour);
  }
}

}  // namespace
