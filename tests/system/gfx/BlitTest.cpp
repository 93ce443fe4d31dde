/*
 * Tests surfaces made through the GfxRig fixture: fills and copies clipped to the target, to the
 * source rectangle and to a window clipper; nearest-pixel stretching and shrinking; colour keys
 * compared on a format's colour bits only; and conversion between pixel layouts and through
 * palettes. It also checks refusals for formats that cannot meet, for rectangles far out of range,
 * and for lost or locked surfaces, as well as the rules for attaching depth buffers. Fresh
 * surfaces start as zeros, so unwritten pixels are expected to read 0.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/system/gfx/GfxRig.h"

namespace {

using namespace sys::gfx;

using BlitTest = GfxRig;

// Whether (x, y) lies inside the rectangle cut to an 8 x 8 surface.
bool InsideCut(const Rect& rect, int32_t x, int32_t y) { return Intersect(rect, SizeRect(8, 8)).Contains(x, y); }

TEST_F(BlitTest, FillsAreClippedAtEveryEdge) {
  // Each area is cut to the 8 x 8 surface. {10,10,12,12} lies wholly outside, so nothing is
  // written, yet the fill still returns Ok.
  const Rect cases[] = {{-2, -2, 3, 3}, {5, 5, 12, 12}, {-5, 2, 20, 4}, {3, -9, 4, 30}, {10, 10, 12, 12}, {0, 0, 8, 8}};
  for (const Rect& area : cases) {
    std::shared_ptr<Surface> surface = Make(8, 8, PixelLayout::R5G6B5);
    ASSERT_EQ(surface->Fill(&area, 0xF81F), Result::Ok);
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        ASSERT_EQ(PixelAt(*surface, x, y), InsideCut(area, x, y) ? 0xF81Fu : 0u)
            << "(" << area.left << "," << area.top << "," << area.right << "," << area.bottom << ") at " << x << ","
            << y;
      }
    }
  }
}

TEST_F(BlitTest, FillWithoutAreaCoversTheSurfaceAndKeepsOnlyTheFormatsBits) {
  std::shared_ptr<Surface> surface = Make(3, 2, PixelLayout::R5G6B5);
  // R5G6B5 keeps only the low 16 bits, so 0xABCD1234 is stored as 0x1234.
  ASSERT_EQ(surface->Fill(nullptr, 0xABCD1234), Result::Ok);
  EXPECT_EQ(PixelAt(*surface, 0, 0), 0x1234u);
  EXPECT_EQ(PixelAt(*surface, 2, 1), 0x1234u);
  Rect inverted{4, 0, 2, 2};
  // A left edge greater than the right edge is refused rather than filled as empty.
  EXPECT_EQ(surface->Fill(&inverted, 0), Result::InvalidArgument);
}

// A surface starts as zeros that a fill of zeros need not write; once
// anything reached its pixels, that fill clears them, whichever way it came.
TEST_F(BlitTest, FillOfZerosClearsWhateverReachedThePixels) {
  struct Case {
    const char* what;
    std::function<void(Surface&)> write;
  };
  const Case cases[] = {
      {"nothing", [](Surface&) {}},
      {"a lock", [](Surface& surface) { SetPixel(surface, 1, 1, 0x123456); }},
      {"a copy",
       [this](Surface& surface) {
         std::shared_ptr<Surface> source = Make(4, 4, PixelLayout::X8R8G8B8);
         Number(*source);
         ASSERT_EQ(surface.Blit(nullptr, *source, nullptr, 0), Result::Ok);
       }},
      {"a fill", [](Surface& surface) { ASSERT_EQ(surface.Fill(nullptr, 0x00FF00), Result::Ok); }},
      {"the device's drawing",
       [](Surface& surface) {
         LockedPixels pixels;
         ASSERT_EQ(surface.LockForRendering(pixels), Result::Ok);
         WritePixel(pixels.bits, 4, 0xABCDEF);
         ASSERT_EQ(surface.Unlock(), Result::Ok);
       }},
  };
  // Each case gets a fresh surface, so only the chosen write has touched the pixels before the
  // zero fill.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<Surface> surface = Make(4, 4, PixelLayout::X8R8G8B8);
    c.write(*surface);
    ASSERT_EQ(surface->Fill(nullptr, 0), Result::Ok);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(PixelAt(*surface, x, y), 0u) << x << "," << y;
    }
    ASSERT_EQ(surface->Fill(nullptr, 0x0000FF), Result::Ok);
    EXPECT_EQ(PixelAt(*surface, 3, 3), 0x0000FFu) << "a colour is written after the zeros";
  }
}

TEST_F(BlitTest, CopiesAreClippedAtEveryEdgeOfTheTarget) {
  std::shared_ptr<Surface> source = Make(4, 4, PixelLayout::X8R8G8B8);
  Number(*source);
  // Every area is 4 x 4, the source's size, so there is no stretching. {9,9,13,13} lies wholly
  // outside the target.
  const Rect cases[] = {{-2, -2, 2, 2}, {6, -1, 10, 3}, {5, 6, 9, 10}, {-3, 5, 1, 9}, {2, 2, 6, 6}, {9, 9, 13, 13}};
  for (const Rect& area : cases) {
    std::shared_ptr<Surface> target = Make(8, 8, PixelLayout::X8R8G8B8);
    ASSERT_EQ(target->Blit(&area, *source, nullptr, 0), Result::Ok);
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        // A target pixel inside the cut area takes the source pixel at its offset from the area's
        // top-left corner.
        uint32_t expected = InsideCut(area, x, y) ? PixelAt(*source, x - area.left, y - area.top) : 0;
        ASSERT_EQ(PixelAt(*target, x, y), expected) << area.left << "," << area.top << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(BlitTest, CopiesAreClippedToTheSource) {
  std::shared_ptr<Surface> source = Make(4, 4, PixelLayout::X8R8G8B8);
  Number(*source);
  std::shared_ptr<Surface> target = Make(4, 4, PixelLayout::X8R8G8B8);
  // The 4 x 4 source rectangle starts at (-1,-1). Since no source pixels exist there, target row 0
  // and column 0 stay 0, and target (1,1) receives source (0,0).
  Rect from{-1, -1, 3, 3};
  ASSERT_EQ(target->Blit(nullptr, *source, &from, 0), Result::Ok);
  EXPECT_EQ(PixelAt(*target, 0, 0), 0u);
  EXPECT_EQ(PixelAt(*target, 3, 0), 0u);
  EXPECT_EQ(PixelAt(*target, 1, 1), PixelAt(*source, 0, 0));
  EXPECT_EQ(PixelAt(*target, 3, 3), PixelAt(*source, 2, 2));
}

TEST_F(BlitTest, ColourKeyedStretchLeavesKeyedPixelsOut) {
  // A 2 x 2 source doubled onto a 4 x 4 background; its top-right pixel is the key.
  std::shared_ptr<Surface> source = Make(2, 2, PixelLayout::A8R8G8B8);
  SetPixel(*source, 0, 0, 0xFF111111);
  SetPixel(*source, 1, 0, 0xFFFF00FF);
  SetPixel(*source, 0, 1, 0xFF333333);
  SetPixel(*source, 1, 1, 0xFF444444);
  // Giving the same value for both ends of the key selects a single colour.
  ColorKey key{0xFFFF00FF, 0xFFFF00FF};
  ASSERT_EQ(source->SetColorKey(&key), Result::Ok);
  std::shared_ptr<Surface> target = Make(4, 4, PixelLayout::A8R8G8B8);
  ASSERT_EQ(target->Fill(nullptr, 0xFF00FF00), Result::Ok);
  ASSERT_EQ(target->Blit(nullptr, *source, nullptr, kBlitWait | kBlitSourceColorKey), Result::Ok);
  const uint32_t expected[4][4] = {{0xFF111111, 0xFF111111, 0xFF00FF00, 0xFF00FF00},
                                   {0xFF111111, 0xFF111111, 0xFF00FF00, 0xFF00FF00},
                                   {0xFF333333, 0xFF333333, 0xFF444444, 0xFF444444},
                                   {0xFF333333, 0xFF333333, 0xFF444444, 0xFF444444}};
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*target, x, y), expected[y][x]) << x << "," << y;
  }
}

TEST_F(BlitTest, ShrinkingTakesTheNearestPixels) {
  std::shared_ptr<Surface> source = Make(4, 4, PixelLayout::X8R8G8B8);
  Number(*source);
  std::shared_ptr<Surface> target = Make(2, 2, PixelLayout::X8R8G8B8);
  ASSERT_EQ(target->Blit(nullptr, *source, nullptr, 0), Result::Ok);
  // Each 2 x 2 block of the source gives up its lower-right pixel: target (0,0) comes from source
  // (1,1), and target (1,1) from source (3,3).
  EXPECT_EQ(PixelAt(*target, 0, 0), PixelAt(*source, 1, 1));
  EXPECT_EQ(PixelAt(*target, 1, 1), PixelAt(*source, 3, 3));
}

TEST_F(BlitTest, KeyIsComparedOnTheFormatsBitsOnly) {
  std::shared_ptr<Surface> source = Make(2, 1, PixelLayout::X8R8G8B8);
  SetPixel(*source, 0, 0, 0x7F00FF00);  // the unused byte holds junk
  SetPixel(*source, 1, 0, 0x0000FE00);
  ColorKey key{0x0000FF00, 0x0000FF00};
  ASSERT_EQ(source->SetColorKey(&key), Result::Ok);
  std::shared_ptr<Surface> target = Make(2, 1, PixelLayout::X8R8G8B8);
  ASSERT_EQ(target->Blit(nullptr, *source, nullptr, kBlitSourceColorKey), Result::Ok);
  // The key ignores the unused top byte, so the pixel holding 0x7F there still matches and is left
  // out, while 0xFE00 differs by one and is copied.
  EXPECT_EQ(PixelAt(*target, 0, 0), 0u);
  EXPECT_EQ(PixelAt(*target, 1, 0), 0x0000FE00u);
}

TEST_F(BlitTest, KeyIsComparedOnTheColourChannelsWhateverTheAlpha) {
  struct Case {
    PixelLayout layout;
    uint32_t magenta;  // red and blue channels full
    uint32_t alphas[3];
    uint32_t other;  // a colour that stays
  };
  for (const Case& c : {Case{PixelLayout::A8R8G8B8, 0x00FF00FF, {0xFF000000, 0x80000000, 0}, 0xFFFF00FE},
                        Case{PixelLayout::A4R4G4B4, 0x0F0F, {0xF000, 0x8000, 0}, 0xFF0E}}) {
    SCOPED_TRACE(int(c.layout));
    std::shared_ptr<Surface> source = Make(4, 1, c.layout);
    for (int32_t x = 0; x < 3; ++x) SetPixel(*source, x, 0, c.alphas[x] | c.magenta);
    SetPixel(*source, 3, 0, c.other);
    ColorKey key{c.magenta, c.magenta};
    ASSERT_EQ(source->SetColorKey(&key), Result::Ok);
    std::shared_ptr<Surface> target = Make(4, 1, c.layout);
    ASSERT_EQ(target->Blit(nullptr, *source, nullptr, kBlitSourceColorKey), Result::Ok);
    // The three alpha values (full, half, zero) are all left out alike, in both the 8-bit and the
    // 4-bit layouts.
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(*target, x, 0), 0u) << x;
    EXPECT_EQ(PixelAt(*target, 3, 0), c.other);
  }
}

TEST_F(BlitTest, KeyedCopyNeedsAKey) {
  std::shared_ptr<Surface> source = Make(2, 2, PixelLayout::X8R8G8B8);
  std::shared_ptr<Surface> target = Make(2, 2, PixelLayout::X8R8G8B8);
  ColorKey key;
  // Without SetColorKey there is no key, and both Blit and BlitFast refuse a keyed copy.
  EXPECT_EQ(source->GetColorKey(key), Result::NoColorKey);
  EXPECT_EQ(target->Blit(nullptr, *source, nullptr, kBlitSourceColorKey), Result::NoColorKey);
  EXPECT_EQ(target->BlitFast(0, 0, *source, nullptr, kBlitSourceColorKey), Result::NoColorKey);
}

class BlitConversions : public GfxRig, public testing::WithParamInterface<PixelLayout> {};

TEST_P(BlitConversions, PixelsGoThroughConversionAndBack) {
  const uint32_t colors[] = {0xFF000000, 0xFFFFFFFF, 0x80877F0F, 0x3C12ABEF};
  std::shared_ptr<Surface> wide = Make(4, 1, PixelLayout::A8R8G8B8);
  for (int32_t x = 0; x < 4; ++x) SetPixel(*wide, x, 0, colors[x]);
  PixelFormat format = MakePixelFormat(GetParam());
  std::shared_ptr<Surface> narrow = Make(4, 1, GetParam());
  ASSERT_EQ(narrow->Blit(nullptr, *wide, nullptr, 0), Result::Ok);
  std::shared_ptr<Surface> back = Make(4, 1, PixelLayout::A8R8G8B8);
  ASSERT_EQ(back->Blit(nullptr, *narrow, nullptr, 0), Result::Ok);
  for (int32_t x = 0; x < 4; ++x) {
    // The narrow surface holds exactly what PixelFromArgb gives. Bits lost in narrowing are not
    // restored on the way back: the result equals ArgbFromPixel of the narrowed pixel, not the
    // original colour.
    EXPECT_EQ(PixelAt(*narrow, x, 0), PixelFromArgb(format, colors[x]));
    EXPECT_EQ(PixelAt(*back, x, 0), ArgbFromPixel(format, PixelFromArgb(format, colors[x])));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, BlitConversions,
                         testing::Values(PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8, PixelLayout::R5G6B5,
                                         PixelLayout::X1R5G5B5, PixelLayout::A4R4G4B4, PixelLayout::A1R5G5B5));

TEST_F(BlitTest, EightBitSourcesGoThroughTheirPalette) {
  std::shared_ptr<Surface> indexed = Make(3, 1, PixelLayout::Palette8);
  for (int32_t x = 0; x < 3; ++x) SetPixel(*indexed, x, 0, static_cast<uint32_t>(x * 100));
  std::shared_ptr<Surface> target = Make(3, 1, PixelLayout::R5G6B5);
  // An indexed source with no palette cannot be converted, so the copy is refused.
  EXPECT_EQ(target->Blit(nullptr, *indexed, nullptr, 0), Result::NoPalette);

  Palette::Entries entries{};
  entries[0] = 0xFFFF0000;
  entries[100] = 0xFF00FF00;
  entries[200] = 0x800000FF;
  std::shared_ptr<Palette> palette;
  ASSERT_EQ(device->CreatePalette(entries, palette), Result::Ok);
  ASSERT_EQ(indexed->SetPalette(palette), Result::Ok);
  ASSERT_EQ(target->Blit(nullptr, *indexed, nullptr, 0), Result::Ok);
  // The palette colours land in R5G6B5 as full red 0xF800, full green 0x07E0 and full blue 0x001F.
  EXPECT_EQ(PixelAt(*target, 0, 0), 0xF800u);
  EXPECT_EQ(PixelAt(*target, 1, 0), 0x07E0u);
  EXPECT_EQ(PixelAt(*target, 2, 0), 0x001Fu);

  std::shared_ptr<Surface> withAlpha = Make(3, 1, PixelLayout::A8R8G8B8);
  ASSERT_EQ(withAlpha->Blit(nullptr, *indexed, nullptr, 0), Result::Ok);
  // A target with alpha keeps the palette entry's 0x80 alpha.
  EXPECT_EQ(PixelAt(*withAlpha, 2, 0), 0x800000FFu);
}

TEST_F(BlitTest, PalettesBelongToEightBitSurfacesAndAreReadBack) {
  Palette::Entries entries{};
  entries[255] = 0x01020304;
  std::shared_ptr<Palette> palette;
  ASSERT_EQ(device->CreatePalette(entries, palette), Result::Ok);
  EXPECT_EQ(Make(2, 2, PixelLayout::X8R8G8B8)->SetPalette(palette), Result::InvalidPixelFormat);
  std::shared_ptr<Surface> indexed = Make(2, 2, PixelLayout::Palette8);
  std::shared_ptr<Palette> read;
  EXPECT_EQ(indexed->GetPalette(read), Result::NoPalette);
  ASSERT_EQ(indexed->SetPalette(palette), Result::Ok);
  ASSERT_EQ(indexed->GetPalette(read), Result::Ok);
  uint32_t last[2] = {};
  // Starting at entry 254 with a count of 2 reads entries 254 and 255. Starting at 255 would need
  // entry 256, so it is refused, and so is a write starting at 256.
  ASSERT_EQ(read->GetEntries(254, 2, last), Result::Ok);
  EXPECT_EQ(last[1], 0x01020304u);
  EXPECT_EQ(read->GetEntries(255, 2, last), Result::InvalidArgument);
  EXPECT_EQ(read->SetEntries(256, 1, last), Result::InvalidArgument);
}

TEST_F(BlitTest, FormatsThatCannotMeetAreRefused) {
  std::shared_ptr<Surface> rgb = Make(2, 2, PixelLayout::X8R8G8B8);
  std::shared_ptr<Surface> indexed = Make(2, 2, PixelLayout::Palette8);
  std::shared_ptr<Surface> depth = Make(2, 2, kCapsDepthBuffer, MakePixelFormat(PixelLayout::Depth16));
  // Copies into an indexed surface, and copies to or from a depth surface, are Unsupported. A
  // rectangle with zero width is an InvalidArgument.
  EXPECT_EQ(indexed->Blit(nullptr, *rgb, nullptr, 0), Result::Unsupported);
  EXPECT_EQ(rgb->Blit(nullptr, *depth, nullptr, 0), Result::Unsupported);
  EXPECT_EQ(depth->Blit(nullptr, *rgb, nullptr, 0), Result::Unsupported);
  Rect empty{1, 1, 1, 2};
  EXPECT_EQ(rgb->Blit(&empty, *rgb, nullptr, 0), Result::InvalidArgument);
}

TEST_F(BlitTest, RectanglesFarBeyondAnySurfaceAreRefused) {
  std::shared_ptr<Surface> surface = Make(4, 4, PixelLayout::X8R8G8B8);
  Rect huge{INT32_MIN, 0, INT32_MAX, 4};
  // `far` has a bottom edge of 2^24 + 1, while `wide` reaches exactly ±2^24 and is accepted and
  // clipped. By these cases, coordinates up to 2^24 are allowed and one past that is refused.
  Rect far{0, 0, 4, (1 << 24) + 1};
  EXPECT_EQ(surface->Fill(&huge, 0), Result::InvalidArgument);
  EXPECT_EQ(surface->Blit(&huge, *surface, nullptr, 0), Result::InvalidArgument);
  EXPECT_EQ(surface->Blit(nullptr, *surface, &far, 0), Result::InvalidArgument);
  EXPECT_EQ(surface->BlitFast(INT32_MAX, 0, *surface, nullptr, 0), Result::InvalidArgument);
  Rect wide{-(1 << 24), 0, 1 << 24, 4};
  EXPECT_EQ(surface->Blit(&wide, *surface, nullptr, 0), Result::Ok);
}

TEST_F(BlitTest, FastCopyGoesToAPointAndIsClipped) {
  std::shared_ptr<Surface> source = Make(4, 4, PixelLayout::R5G6B5);
  Number(*source);
  std::shared_ptr<Surface> target = Make(4, 4, PixelLayout::R5G6B5);
  Rect from{1, 1, 4, 4};
  // The 3 x 3 source part from (1,1) placed at (2,-1) loses its first row above the target. So
  // target (2,0) receives source (1,2), and only columns 2–3 of rows 0–1 are written.
  ASSERT_EQ(target->BlitFast(2, -1, *source, &from, kBlitWait), Result::Ok);
  EXPECT_EQ(PixelAt(*target, 2, 0), PixelAt(*source, 1, 2));
  EXPECT_EQ(PixelAt(*target, 3, 1), PixelAt(*source, 2, 3));
  EXPECT_EQ(PixelAt(*target, 1, 0), 0u);
  EXPECT_EQ(PixelAt(*target, 2, 2), 0u);
}

TEST_F(BlitTest, CopyOntoItselfReadsThePictureAsItWas) {
  std::shared_ptr<Surface> surface = Make(4, 1, PixelLayout::X8R8G8B8);
  Number(*surface);
  Rect from{0, 0, 3, 1};
  ASSERT_EQ(surface->BlitFast(1, 0, *surface, &from, 0), Result::Ok);
  // Before the copy, pixels 0–2 held 1, 2 and 3, and these expectations show the copy read those
  // original values. Copying left to right in place would have given 1 everywhere.
  EXPECT_EQ(PixelAt(*surface, 0, 0), 1u);
  EXPECT_EQ(PixelAt(*surface, 1, 0), 1u);
  EXPECT_EQ(PixelAt(*surface, 2, 0), 2u);
  EXPECT_EQ(PixelAt(*surface, 3, 0), 3u);
}

TEST_F(BlitTest, LostOrLockedSurfacesRefuseToTakePart) {
  std::shared_ptr<Surface> video = Make(2, 2, kCapsVideoMemory);
  std::shared_ptr<Surface> system = Make(2, 2, kCapsSystemMemory);
  LockedPixels locked;
  ASSERT_EQ(system->Lock(nullptr, locked), Result::Ok);
  // While the system surface is locked, blits from it and fills on it return SurfaceBusy. After
  // LoseVideoSurfaces, any blit or fill involving the video surface returns SurfaceLost.
  EXPECT_EQ(video->Blit(nullptr, *system, nullptr, 0), Result::SurfaceBusy);
  EXPECT_EQ(system->Fill(nullptr, 0), Result::SurfaceBusy);
  ASSERT_EQ(system->Unlock(), Result::Ok);
  adapter->LoseVideoSurfaces();
  EXPECT_EQ(video->Blit(nullptr, *system, nullptr, 0), Result::SurfaceLost);
  EXPECT_EQ(system->Blit(nullptr, *video, nullptr, 0), Result::SurfaceLost);
  EXPECT_EQ(video->Fill(nullptr, 0), Result::SurfaceLost);
}

TEST_F(BlitTest, ClipperKeepsBlitsInsideTheWindowsClientArea) {
  window.x = 10;
  window.y = 20;
  window.borderLeft = 2;
  window.borderTop = 3;
  window.clientWidth = 4;
  window.clientHeight = 4;
  std::shared_ptr<Surface> desktop = Make(32, 32, PixelLayout::X8R8G8B8);
  std::shared_ptr<Clipper> clipper;
  ASSERT_EQ(device->CreateClipper(clipper), Result::Ok);
  ASSERT_EQ(clipper->SetWindow(&window), Result::Ok);
  ASSERT_EQ(desktop->SetClipper(clipper), Result::Ok);
  // The client area starts past the borders at (12,23) and is 4 x 4, covering x 12–15 and y 23–26.
  // A fill with no area writes only there.
  ASSERT_EQ(desktop->Fill(nullptr, 0xFFFFFF), Result::Ok);
  EXPECT_EQ(PixelAt(*desktop, 11, 22), 0u);
  EXPECT_EQ(PixelAt(*desktop, 12, 23), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(*desktop, 15, 26), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(*desktop, 16, 26), 0u);

  std::shared_ptr<Surface> source = Make(8, 8, PixelLayout::X8R8G8B8);
  Number(*source);
  Rect area{8, 19, 16, 27};
  // The 8 x 8 area matches the source's size, so desktop (12,23) receives source (4,4), and pixels
  // outside the client area stay 0.
  ASSERT_EQ(desktop->Blit(&area, *source, nullptr, 0), Result::Ok);
  EXPECT_EQ(PixelAt(*desktop, 12, 23), PixelAt(*source, 4, 4));
  EXPECT_EQ(PixelAt(*desktop, 11, 23), 0u);

  ASSERT_EQ(desktop->SetClipper(nullptr), Result::Ok);
  EXPECT_EQ(desktop->GetClipper(clipper), Result::NoClipper);
}

TEST_F(BlitTest, DepthBuffersAttachOnceAndOfTheSameSize) {
  PixelFormat depthFormat = MakePixelFormat(PixelLayout::Depth16);
  std::shared_ptr<Surface> target = Make(4, 4, kCaps3dDevice);
  std::shared_ptr<Surface> depth = Make(4, 4, kCapsDepthBuffer, depthFormat);
  std::shared_ptr<Surface> smaller = Make(2, 2, kCapsDepthBuffer, depthFormat);
  // An attached depth buffer must be the same size and carry the depth-buffer caps, and it cannot
  // be attached to another depth buffer. Only one can be attached at a time, and detaching a
  // surface that is not attached is refused.
  EXPECT_EQ(target->AttachSurface(smaller), Result::InvalidArgument);
  EXPECT_EQ(target->AttachSurface(Make(4, 4)), Result::InvalidCaps);
  EXPECT_EQ(depth->AttachSurface(Make(4, 4, kCapsDepthBuffer, depthFormat)), Result::InvalidCaps);
  ASSERT_EQ(target->AttachSurface(depth), Result::Ok);
  EXPECT_EQ(target->AttachSurface(Make(4, 4, kCapsDepthBuffer, depthFormat)), Result::AlreadyAttached);
  std::shared_ptr<Surface> attached;
  ASSERT_EQ(target->GetAttachedSurface(kCapsDepthBuffer, attached), Result::Ok);
  EXPECT_EQ(attached, depth);
  EXPECT_EQ(target->DetachSurface(*smaller), Result::NotAttached);
  ASSERT_EQ(target->DetachSurface(*depth), Result::Ok);
  EXPECT_EQ(target->GetAttachedSurface(kCapsDepthBuffer, attached), Result::NotAttached);
}

}  // namespace
