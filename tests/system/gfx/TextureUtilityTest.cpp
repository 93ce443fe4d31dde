// The texture utility: sizes and formats the device takes, mipmap chains,
// and 32-bit pixels loaded into one level or filtered down into all.
#include "system/gfx/TextureUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/gfx/raster/OpaqueBox.h"
#include "tests/system/gfx/GfxRig.h"

namespace {

using namespace sys::gfx;

using TextureUtilityTest = GfxRig;

// One sizing case: the requested sides, whether the device takes only square textures, the largest
// side, the largest aspect ratio, and the sides expected.
struct SizeCase {
  const char* what;
  int32_t width, height;
  bool square;
  int32_t largest, aspect;
  int32_t madeWidth, madeHeight;
};

TEST_F(TextureUtilityTest, SidesGrowToWhatTheDeviceTakes) {
  const SizeCase cases[] = {
      {"powers of two", 100, 30, false, 2048, 2048, 128, 32},
      {"square only", 100, 30, true, 2048, 2048, 128, 128},
      {"sizes already fit", 64, 1, false, 2048, 2048, 64, 1},
      {"no side beyond the largest", 4096, 3000, false, 1024, 2048, 1024, 1024},
      {"the shorter side grows to the aspect ratio", 128, 8, false, 2048, 4, 128, 32},
  };
  for (const SizeCase& c : cases) {
    Device3dCaps caps;
    caps.squareTexturesOnly = c.square;
    caps.maxTextureWidth = caps.maxTextureHeight = c.largest;
    caps.maxTextureAspectRatio = c.aspect;
    // A request holds width, height, levels and format, with a single level here; CreateTexture
    // writes the sizes it made back into it.
    TextureRequest request{c.width, c.height, 1, MakePixelFormat(PixelLayout::X8R8G8B8)};
    std::shared_ptr<Surface> texture;
    ASSERT_EQ(CreateTexture(*device, caps, request, texture), Result::Ok) << c.what;
    EXPECT_EQ(request.width, c.madeWidth) << c.what;
    EXPECT_EQ(request.height, c.madeHeight) << c.what;
    EXPECT_EQ(texture->Width(), c.madeWidth) << c.what;
    EXPECT_EQ(texture->Height(), c.madeHeight) << c.what;
    EXPECT_TRUE(texture->Caps() & kCapsTexture) << c.what;
  }
}

TEST_F(TextureUtilityTest, AFormatTheDeviceLacksBecomesTheClosestItOffers) {
  Device3dCaps caps;
  caps.textureFormats = {MakePixelFormat(PixelLayout::X8R8G8B8), MakePixelFormat(PixelLayout::R5G6B5),
                         MakePixelFormat(PixelLayout::A1R5G5B5), MakePixelFormat(PixelLayout::A8R8G8B8)};
  // R5G6B5 is offered, so it stays. A4R4G4B4 becomes A1R5G5B5, a 16-bit format that keeps alpha.
  // X1R5G5B5 becomes R5G6B5, a 16-bit format without alpha.
  const PixelLayout asked[] = {PixelLayout::R5G6B5, PixelLayout::A4R4G4B4, PixelLayout::X1R5G5B5};
  const PixelLayout made[] = {PixelLayout::R5G6B5, PixelLayout::A1R5G5B5, PixelLayout::R5G6B5};
  for (size_t n = 0; n < std::size(asked); ++n) {
    TextureRequest request{8, 8, 1, MakePixelFormat(asked[n])};
    std::shared_ptr<Surface> texture;
    ASSERT_EQ(CreateTexture(*device, caps, request, texture), Result::Ok);
    EXPECT_EQ(LayoutOf(request.format), made[n]) << n;
    EXPECT_EQ(texture->Format(), request.format) << n;
  }
}

TEST_F(TextureUtilityTest, MipmapsAskedForMakeTheWholeChainAndSoftwareDevicesUseSystemMemory) {
  Device3dCaps caps;
  // Zero levels asks for the whole chain: 64 x 16 halves through 64, 32, 16, 8, 4, 2, 1 along the
  // longer side, which makes 7 levels.
  TextureRequest request{64, 16, 0, MakePixelFormat(PixelLayout::A8R8G8B8)};
  std::shared_ptr<Surface> texture;
  ASSERT_EQ(CreateTexture(*device, caps, request, texture), Result::Ok);
  EXPECT_EQ(request.levels, 7);
  EXPECT_EQ(texture->Describe().mipMapCount, 7);
  // The default caps yield a video-memory texture; with hardware rasterization turned off, the
  // next one goes to system memory.
  EXPECT_TRUE(texture->InVideoMemory());
  caps.hardwareRasterization = false;
  request = TextureRequest{64, 16, 1, MakePixelFormat(PixelLayout::A8R8G8B8)};
  ASSERT_EQ(CreateTexture(*device, caps, request, texture), Result::Ok);
  EXPECT_FALSE(texture->InVideoMemory());
  // A single-level texture reports a mipmap count of 0, not 1.
  EXPECT_EQ(texture->Describe().mipMapCount, 0);
  request.width = 0;
  EXPECT_EQ(CreateTexture(*device, caps, request, texture), Result::InvalidArgument);
}

class TextureLoadTest : public GfxRig {
 protected:
  std::shared_ptr<Surface> MakeTexture(int32_t side, PixelLayout layout, int32_t levels) {
    TextureRequest request{side, side, levels, MakePixelFormat(layout)};
    std::shared_ptr<Surface> texture;
    EXPECT_EQ(CreateTexture(*device, Device3dCaps{}, request, texture), Result::Ok);
    return texture;
  }
  // Held by the level above it.
  static Surface* Level(Surface& texture, int32_t level) {
    Surface* at = &texture;
    for (int32_t n = 0; n < level; ++n) {
      std::shared_ptr<Surface> next;
      EXPECT_EQ(at->GetAttachedSurface(kCapsMipmap, next), Result::Ok);
      at = next.get();
    }
    return at;
  }
  static uint32_t ArgbAt(Surface& surface, int32_t x, int32_t y) {
    // Widening to ARGB lets the checks ignore the texture's format.
    return ArgbFromPixel(surface.Format(), PixelAt(surface, x, y));
  }
  // Pixels as the library takes them: bytes blue, green, red, alpha.
  static std::vector<uint8_t> Bytes(const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> bytes;
    for (uint32_t pixel : argb) {
      for (int c = 0; c < 4; ++c) bytes.push_back(static_cast<uint8_t>(pixel >> (8 * c)));
    }
    return bytes;
  }
};

TEST_F(TextureLoadTest, PixelsGoIntoTheAreaConvertedToTheTexturesFormat) {
  auto texture = MakeTexture(4, PixelLayout::R5G6B5, 1);
  ASSERT_EQ(texture->Fill(nullptr, 0), Result::Ok);
  // Two rows of two, given with a pitch of three pixels.
  std::vector<uint8_t> bytes = Bytes({0xFFFF0000, 0xFF00FF00, 0xDEADBEEF, 0xFF0000FF, 0xFFFFFFFF, 0xDEADBEEF});
  // The pitch of 12 bytes is three pixels, so the 0xDEADBEEF pixel ending each row is skipped. The
  // area is the 2 x 2 block at (1, 2).
  ASSERT_EQ(LoadTextureFromMemory(*texture, 0, bytes.data(), 12, Rect{1, 2, 3, 4}), Result::Ok);
  // Pure red, green, blue and white survive R5G6B5 exactly, and they read back opaque because the
  // format has no alpha.
  EXPECT_EQ(ArgbAt(*texture, 1, 2), 0xFFFF0000u);
  EXPECT_EQ(ArgbAt(*texture, 2, 2), 0xFF00FF00u);
  EXPECT_EQ(ArgbAt(*texture, 1, 3), 0xFF0000FFu);
  EXPECT_EQ(ArgbAt(*texture, 2, 3), 0xFFFFFFFFu);
  EXPECT_EQ(ArgbAt(*texture, 0, 0), 0xFF000000u) << "outside the area nothing changes";
  EXPECT_EQ(ArgbAt(*texture, 3, 3), 0xFF000000u);
}

TEST_F(TextureLoadTest, AllLevelsAreFilteredDownFromTheLevelAbove) {
  // Zero levels gives a 4 x 4 texture a chain of three levels: 4, 2 and 1.
  auto texture = MakeTexture(4, PixelLayout::A8R8G8B8, 0);
  // Left half white, right half black, top rows opaque, bottom rows clear.
  std::vector<uint32_t> argb;
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) argb.push_back((y < 2 ? 0xFF000000u : 0) | (x < 2 ? 0xFFFFFFu : 0));
  }
  std::vector<uint8_t> bytes = Bytes(argb);
  // A pitch of 0 works here for rows of four packed pixels, and kAllLevels fills the lower levels
  // from level 0.
  ASSERT_EQ(LoadTextureFromMemory(*texture, kAllLevels, bytes.data(), 0, Rect{0, 0, 4, 4}), Result::Ok);
  // Each pixel of level 1 averages a 2 x 2 block: the top-left block is all opaque white, and the
  // bottom-right block is all clear black.
  EXPECT_EQ(ArgbAt(*Level(*texture, 1), 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ArgbAt(*Level(*texture, 1), 1, 1), 0x00000000u);
  // Half of the sixteen source pixels are opaque and half are white, so 255 / 2 = 127.5 rounds to
  // 0x80 in alpha and in each colour.
  EXPECT_EQ(ArgbAt(*Level(*texture, 2), 0, 0), 0x80808080u) << "the average of all sixteen, rounded";
}

// Found as the picture loads, so that its first draw need not read every
// level again: the box of the whole level, read only inside what the load
// wrote where the level held zeros before; written again, a level's box no
// longer holds.
TEST_F(TextureLoadTest, EveryLevelLoadedKeepsTheBoxWhereItsAlphaShows) {
  struct Case {
    const char* what;
    Rect area;
    // In the third case the corner pixel at (7, 7) lies outside the area, whose right and bottom
    // edges are exclusive.
    bool shownBefore;  // a pixel outside the area shows before the load
    int32_t levels;
  };
  const Case cases[] = {
      {"the whole chain", Rect{0, 0, 8, 8}, false, 4},
      {"a part of level 0 of a fresh texture", Rect{2, 1, 7, 5}, false, 1},
      {"a part of level 0 beside a pixel that shows", Rect{2, 1, 7, 5}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto texture = MakeTexture(8, PixelLayout::A8R8G8B8, 0);
    if (c.shownBefore) {
      const Rect corner{7, 7, 8, 8};
      ASSERT_EQ(texture->Fill(&corner, PixelFromArgb(texture->Format(), 0x80FFFFFFu)), Result::Ok);
    }
    // The area starts clear white; from row 1 on, each pixel with x >= y turns half-alpha, so the
    // top row stays clear.
    std::vector<uint32_t> argb(static_cast<size_t>(c.area.Width() * c.area.Height()), 0x00FFFFFFu);
    for (int32_t y = 1; y < c.area.Height(); ++y) {
      for (int32_t x = y; x < c.area.Width(); ++x) argb[static_cast<size_t>(y * c.area.Width() + x)] = 0x80FFFFFFu;
    }
    std::vector<uint8_t> bytes = Bytes(argb);
    // Only the whole-chain case loads every level; the other cases load level 0 alone.
    const int32_t level = c.levels > 1 ? kAllLevels : 0;
    ASSERT_EQ(LoadTextureFromMemory(*texture, level, bytes.data(), 0, c.area), Result::Ok);
    for (int32_t n = 0; n < c.levels; ++n) {
      SCOPED_TRACE("level " + std::to_string(n));
      Surface& surface = *Level(*texture, n);
      OpaqueBox kept;
      // The box the load kept must match a full recount over the level's pixels. In the third case
      // it also covers the corner pixel outside the loaded area.
      ASSERT_TRUE(surface.KeptOpaqueBox(kept));
      LockedPixels pixels;
      ASSERT_EQ(surface.LockForSampling(pixels), Result::Ok);
      // The recount takes its row length in pixels, so the byte pitch is divided by 4.
      const OpaqueBox found = FindOpaqueBox(reinterpret_cast<const uint32_t*>(pixels.bits), pixels.pitch / 4,
                                            pixels.width, pixels.height, 0);
      ASSERT_EQ(surface.Unlock(), Result::Ok);
      EXPECT_FALSE(found.IsEmpty());
      EXPECT_EQ(std::vector<int32_t>({kept.left, kept.top, kept.right, kept.bottom, kept.sumLow, kept.sumHigh,
                                      kept.differenceLow, kept.differenceHigh}),
                std::vector<int32_t>({found.left, found.top, found.right, found.bottom, found.sumLow,
                                      found.sumHigh, found.differenceLow, found.differenceHigh}));
      EXPECT_TRUE(surface.KeptOpaqueBox(kept)) << "sampling writes nothing";
    }
    // A fill counts as a write, so afterwards the texture no longer holds a kept box.
    ASSERT_EQ(texture->Fill(nullptr, 0), Result::Ok);
    OpaqueBox kept;
    EXPECT_FALSE(texture->KeptOpaqueBox(kept));
  }
}

TEST_F(TextureLoadTest, OneLevelTakesOnlyItsOwnPixels) {
  auto texture = MakeTexture(4, PixelLayout::X8R8G8B8, 0);
  // Level 0 is the texture itself, cleared to black.
  ASSERT_EQ(Level(*texture, 0)->Fill(nullptr, 0), Result::Ok);
  std::vector<uint8_t> bytes = Bytes({0xFF123456, 0xFF123456, 0xFF123456, 0xFF123456});
  // The load writes only the 2 x 2 level 1 and leaves level 0 untouched.
  ASSERT_EQ(LoadTextureFromMemory(*texture, 1, bytes.data(), 0, Rect{0, 0, 2, 2}), Result::Ok);
  EXPECT_EQ(ArgbAt(*Level(*texture, 1), 1, 1), 0xFF123456u);
  EXPECT_EQ(ArgbAt(*texture, 0, 0), 0xFF000000u);
}

TEST_F(TextureLoadTest, RefusesAreasOutsideTheLevelAndTexturesWithoutColours) {
  auto texture = MakeTexture(4, PixelLayout::X8R8G8B8, 1);
  std::vector<uint8_t> bytes(64 * 4);
  // Refused, in order: an area wider than the level, a level the single-level texture lacks, a
  // pitch of 8 bytes that is shorter than a row of 4 pixels, and a null pointer for the pixels.
  EXPECT_EQ(LoadTextureFromMemory(*texture, 0, bytes.data(), 0, Rect{0, 0, 5, 4}), Result::InvalidArgument);
  EXPECT_EQ(LoadTextureFromMemory(*texture, 1, bytes.data(), 0, Rect{0, 0, 1, 1}), Result::InvalidArgument);
  EXPECT_EQ(LoadTextureFromMemory(*texture, 0, bytes.data(), 8, Rect{0, 0, 4, 4}), Result::InvalidArgument);
  EXPECT_EQ(LoadTextureFromMemory(*texture, 0, nullptr, 0, Rect{0, 0, 4, 4}), Result::InvalidArgument);
  auto palette = Make(4, 4, PixelLayout::Palette8);
  // A palette surface has no colour channels to load into, so it is refused as a format error.
  EXPECT_EQ(LoadTextureFromMemory(*palette, 0, bytes.data(), 0, Rect{0, 0, 4, 4}), Result::InvalidPixelFormat);
}

}  // namespace
