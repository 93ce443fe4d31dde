/*
 * Tests how a device's primary surface reaches the window's shown picture on a 1920 x 1080
 * desktop. The fixture builds the device, and each test first calls GoFullScreen, for an 800 x 600
 * flip chain scaled between black bars, or GoWindowed, for a clipped primary blitted into the
 * client area. Tests then drive the surfaces and read the window's picture, input and frame
 * counters. The cases cover flips, pointer mapping, 16-bit conversion, changes made on another
 * thread that appear only after PresentChangedScreens, lock and unlock, lost surfaces, and pixels
 * the window lends and takes back.
 */
#include "system/gfx/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/system/gfx/GfxRig.h"

namespace {

using namespace sys::gfx;

class ScreenTest : public GfxRig {
 protected:
  void SetUp() override {
    // The desktop size must be set before MakeDevice builds the device, because every desktop
    // coordinate checked below assumes 1920 x 1080.
    AdapterConfig config = Config();
    config.desktop.width = 1920;
    config.desktop.height = 1080;
    MakeDevice(config);
  }

  // Full screen at 800 x 600: the front surface with its back buffer.
  void GoFullScreen(uint32_t bits = 32) {
    // The exclusive level is taken before the mode change; the last test shows that dropping back
    // to Normal returns the desktop to its own mode.
    ASSERT_EQ(device->SetCooperativeLevel(&window, CooperativeLevel::ExclusiveFullScreen), Result::Ok);
    ASSERT_EQ(device->SetDisplayMode(DisplayMode{800, 600, bits}), Result::Ok);
    // Zero sizes: the primary's size comes from the screen, not from the description, as the
    // windowed test's 1920-wide primary shows.
    SurfaceDesc chain = DescOf(0, 0, kCapsPrimarySurface | kCapsFlip | kCapsComplex | kCaps3dDevice);
    // One back buffer makes a chain of two surfaces, and GetAttachedSurface hands back the second
    // one.
    chain.backBufferCount = 1;
    ASSERT_EQ(device->CreateSurface(chain, front), Result::Ok);
    ASSERT_EQ(front->GetAttachedSurface(kCapsBackBuffer, back), Result::Ok);
  }

  // A window whose 800 x 600 client area lies at (100, 50) on the desktop,
  // a clipped primary surface and an off-screen back buffer.
  void GoWindowed() {
    // The client origin is the window position plus its borders: 97 + 3 = 100 and 30 + 20 = 50,
    // matching the client rectangle the tests blit to.
    window.x = 97;
    window.y = 30;
    window.borderLeft = 3;
    window.borderTop = 20;
    window.clientWidth = 800;
    window.clientHeight = 600;
    // In windowed mode the primary is the whole desktop; the clipper bound to the window is what
    // ties it to the window's picture.
    ASSERT_EQ(device->CreateSurface(DescOf(0, 0, kCapsPrimarySurface), front), Result::Ok);
    std::shared_ptr<Clipper> clipper;
    ASSERT_EQ(device->CreateClipper(clipper), Result::Ok);
    ASSERT_EQ(clipper->SetWindow(&window), Result::Ok);
    ASSERT_EQ(front->SetClipper(clipper), Result::Ok);
    // This back buffer is a separate surface that the tests blit from, not one attached to the
    // primary.
    back = Make(800, 600, kCapsOffscreenPlain | kCaps3dDevice);
  }

  // The back buffer: four quarters of red, green, blue and white.
  void DrawQuarters(Surface& surface) {
    const PixelFormat& format = surface.Format();
    Rect quarters[] = {{0, 0, 400, 300}, {400, 0, 800, 300}, {0, 300, 400, 600}, {400, 300, 800, 600}};
    // The colours are 0xRRGGBB and go through PixelFromArgb, so the same quarters can be drawn in
    // any format the surface has.
    uint32_t colors[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(surface.Fill(&quarters[i], PixelFromArgb(format, colors[i])), Result::Ok);
  }

  // front is always the primary; back is the chain's back buffer in full screen or a plain
  // off-screen surface in windowed mode.
  std::shared_ptr<Surface> front;
  std::shared_ptr<Surface> back;
};

TEST_F(ScreenTest, FlipSwapsThePicturesOfFrontAndBack) {
  GoFullScreen();
  // A raw 0xAAAAAA is a valid pixel here only because the default 32-bit format stores colour bits
  // as they are.
  ASSERT_EQ(back->Fill(nullptr, 0xAAAAAA), Result::Ok);
  ASSERT_EQ(front->Flip(), Result::Ok);
  EXPECT_EQ(PixelAt(*front, 5, 5), 0xAAAAAAu);
  // Desktop (960, 540) is the centre of the frame, and the window's picture carries an opaque
  // alpha of 0xFF.
  EXPECT_EQ(window.picture.At(960, 540), 0xFFAAAAAAu);

  ASSERT_EQ(back->Fill(nullptr, 0xBBBBBB), Result::Ok);
  ASSERT_EQ(front->Flip(), Result::Ok);
  EXPECT_EQ(PixelAt(*front, 5, 5), 0xBBBBBBu);
  // The back buffer holds the old front picture after the flip, so Flip swaps the two surfaces
  // rather than copying one into the other.
  EXPECT_EQ(PixelAt(*back, 5, 5), 0xAAAAAAu);  // the previous picture, kept
  EXPECT_EQ(window.picture.At(960, 540), 0xFFBBBBBBu);
  // Only the front of a chain can flip.
  EXPECT_EQ(back->Flip(), Result::NotFlippable);
}

// The scale is 1080 / 600 = 1.8, and (1920 - 1440) / 2 = 240 gives the bar width on each side.
TEST_F(ScreenTest, FullScreenFrameIsScaledCentredBetweenBars) {
  GoFullScreen();
  EXPECT_TRUE(window.fullScreen);
  DrawQuarters(*back);
  ASSERT_EQ(front->Flip(), Result::Ok);
  sys::Picture picture;
  ASSERT_TRUE(window.ReadShownPicture(picture));
  ASSERT_EQ(picture.width, 1920);
  ASSERT_EQ(picture.height, 1080);
  // 800 x 600 fits 1440 x 1080, from x = 240 to 1680.
  EXPECT_EQ(picture.At(0, 0), 0xFF000000u);
  EXPECT_EQ(picture.At(239, 540), 0xFF000000u);
  EXPECT_EQ(picture.At(1680, 540), 0xFF000000u);
  EXPECT_EQ(picture.At(1919, 1079), 0xFF000000u);
  EXPECT_EQ(picture.At(240, 0), 0xFFFF0000u);
  EXPECT_EQ(picture.At(959, 539), 0xFFFF0000u);
  // Frame column 400 lands at 240 + 400 x 1.8 = 960, the first desktop column of the green
  // quarter.
  EXPECT_EQ(picture.At(960, 539), 0xFF00FF00u);
  // Frame row 300 lands at 300 x 1.8 = 540, the first desktop row of the blue quarter.
  EXPECT_EQ(picture.At(959, 540), 0xFF0000FFu);
  EXPECT_EQ(picture.At(1679, 1079), 0xFFFFFFFFu);
}

// Each position goes through the inverse mapping, then is clamped into the frame. (100, 540) lies
// left of x = 240, so it clamps to x 0, and 540 / 1.8 = 300. (960 - 240) / 1.8 gives 400. (1900,
// 1079) gives 922 and 599.4, which clamp to 799 and 599. (1000, -20) gives 760 / 1.8 = 422, and
// its y clamps to 0.
TEST_F(ScreenTest, PointerOnTheFullScreenMapsIntoTheFrame) {
  GoFullScreen();
  ASSERT_EQ(front->Flip(), Result::Ok);
  window.MoveTo(100, 540);      // on the left bar
  window.MoveTo(960, 540);      // the middle
  window.Press(sys::MouseButton::Left, 1900, 1079);  // the bottom right bar
  window.Release(sys::MouseButton::Left, 1000, -20);  // above the desktop
  std::vector<sys::InputEvent> input;
  window.ReadInput(input);
  ASSERT_EQ(input.size(), 4u);
  EXPECT_EQ(std::make_pair(input[0].x, input[0].y), std::make_pair(0, 300));
  EXPECT_EQ(std::make_pair(input[1].x, input[1].y), std::make_pair(400, 300));
  EXPECT_EQ(std::make_pair(input[2].x, input[2].y), std::make_pair(799, 599));
  EXPECT_EQ(std::make_pair(input[3].x, input[3].y), std::make_pair(422, 0));
  int32_t width = 0;
  int32_t height = 0;
  window.GetClientSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(800, 600));  // the frame, not the desktop
}

// Unlike full screen, the window shows only its 800 x 600 client area, pixel for pixel, with no
// bars or scaling.
TEST_F(ScreenTest, WindowedFrameIsTheClientAreaAtItsOwnSize) {
  GoWindowed();
  EXPECT_EQ(front->Width(), 1920);  // the desktop
  DrawQuarters(*back);
  // These are desktop coordinates, because the primary spans the desktop; they are the client
  // origin (100, 50) plus 800 x 600.
  Rect client{100, 50, 900, 650};
  ASSERT_EQ(front->Blit(&client, *back, nullptr, kBlitWait), Result::Ok);
  sys::Picture picture;
  ASSERT_TRUE(window.ReadShownPicture(picture));
  ASSERT_EQ(picture.width, 800);
  ASSERT_EQ(picture.height, 600);
  EXPECT_EQ(picture.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(picture.At(799, 0), 0xFF00FF00u);
  EXPECT_EQ(picture.At(0, 599), 0xFF0000FFu);
  EXPECT_EQ(picture.At(799, 599), 0xFFFFFFFFu);

  // Pointer positions stay client positions.
  window.MoveTo(-5, 700);
  std::vector<sys::InputEvent> input;
  window.ReadInput(input);
  // In windowed mode nothing is clamped: a point outside the client area comes back exactly as
  // given.
  EXPECT_EQ(std::make_pair(input[0].x, input[0].y), std::make_pair(-5, 700));
}

TEST_F(ScreenTest, WindowPartlyOffTheDesktopShowsBlackBeyondIt) {
  GoWindowed();
  // The client now starts at 1500 + 3 = 1503, so client x 416 is desktop x 1919, the last desktop
  // column, and client x 417 falls off the desktop.
  window.x = 1500;
  // Filling the primary alone, with no blit, is enough to update the window's picture.
  ASSERT_EQ(front->Fill(nullptr, 0x123456), Result::Ok);
  EXPECT_EQ(window.picture.At(0, 0), 0xFF123456u);
  EXPECT_EQ(window.picture.At(416, 0), 0xFF123456u);   // desktop x 1919
  EXPECT_EQ(window.picture.At(417, 0), 0xFF000000u);   // beyond it
}

TEST_F(ScreenTest, SixteenBitPicturesAreConvertedWhenShown) {
  GoFullScreen(16);
  // A 16-bit mode gives the primary an R5G6B5 format.
  EXPECT_EQ(front->Format(), MakePixelFormat(PixelLayout::R5G6B5));
  ASSERT_EQ(back->Fill(nullptr, PixelFromArgb(back->Format(), 0xFF877F0F)), Result::Ok);
  ASSERT_EQ(front->Flip(), Result::Ok);
  // The expected value matches dropping low bits and refilling them by repeating the kept high
  // bits. Red 0x87 keeps 10000 and shows as 0x84. Green 0x7F keeps 011111 and shows as 0x7D. Blue
  // 0x0F keeps 00001 and shows as 0x08.
  EXPECT_EQ(window.picture.At(960, 540), 0xFF847D08u);
}

TEST_F(ScreenTest, ChangeFromAnotherThreadShowsAfterTheMainThreadsNextPass) {
  GoFullScreen();
  ASSERT_EQ(front->Flip(), Result::Ok);
  int shown = window.framesShown;
  std::thread cursor([&] {
    // Frame (400, 300) maps to desktop (960, 540), so desktop (962, 542) lies inside this 10 x 10
    // spot.
    Rect spot{400, 300, 410, 310};
    EXPECT_EQ(front->Fill(&spot, 0xFFFFFF), Result::Ok);
  });
  cursor.join();
  // A write on another thread neither shows a frame nor changes the picture until the main thread
  // calls PresentChangedScreens.
  EXPECT_EQ(window.framesShown, shown);
  EXPECT_EQ(window.picture.At(962, 542), 0xFF000000u);
  PresentChangedScreens();
  EXPECT_EQ(window.framesShown, shown + 1);
  EXPECT_EQ(window.picture.At(962, 542), 0xFFFFFFFFu);
  // A second pass with nothing changed since the first shows no further frame.
  PresentChangedScreens();
  EXPECT_EQ(window.framesShown, shown + 1);
}

TEST_F(ScreenTest, DirectWritesShowWhenUnlocked) {
  GoFullScreen();
  LockedPixels locked;
  ASSERT_EQ(front->Lock(nullptr, locked), Result::Ok);
  // The first pixel of the lock is frame (0, 0), which sits at desktop (240, 0), just right of the
  // left bar.
  WritePixel(locked.bits, 4, 0x00FF00);
  int shown = window.framesShown;
  ASSERT_EQ(front->Unlock(), Result::Ok);
  // The unlock itself shows exactly one frame, with no flip or present call.
  EXPECT_EQ(window.framesShown, shown + 1);
  EXPECT_EQ(window.picture.At(240, 0), 0xFF00FF00u);
}

TEST_F(ScreenTest, LostScreenShowsNothingUntilRestored) {
  GoFullScreen();
  ASSERT_EQ(front->Flip(), Result::Ok);
  int shown = window.framesShown;
  adapter->LoseVideoSurfaces();
  // Losing video surfaces makes both the front and its back buffer report SurfaceLost.
  EXPECT_EQ(front->Flip(), Result::SurfaceLost);
  EXPECT_EQ(back->Fill(nullptr, 0), Result::SurfaceLost);
  ASSERT_EQ(device->RestoreAllSurfaces(), Result::Ok);
  // The flip after the restore shows a frame again, but that frame holds what the restore left
  // rather than anything drawn.
  ASSERT_EQ(front->Flip(), Result::Ok);
  EXPECT_EQ(window.framesShown, shown + 1);
  // The picture is the garbage the restore left, 0xXXRRGGBB of its first bytes.
  uint32_t garbage = Surface::GarbageByte(0) | Surface::GarbageByte(1) << 8 | Surface::GarbageByte(2) << 16;
  EXPECT_EQ(window.picture.At(240, 0), 0xFF000000u | garbage);
}

// Frames shown through the pixels the window lends, and the steps that take
// them back (a lock, a moved or resized window), against the same frames
// copied: the window shows the same bytes, and so does the primary.
class LentPixelsTest : public ScreenTest, public testing::WithParamInterface<bool> {
 protected:
  // The pictures shown along the way; `lends` says whether the window lends
  // its pixels. A pixel of the desktop beyond the window is marked when
  // `marked`.
  std::vector<sys::Picture> ShowFrames(bool lends, bool marked) {
    // Lending is set before GoWindowed, so the whole run is shown one way.
    window.lendsPixels = lends;
    GoWindowed();
    std::vector<sys::Picture> shown;
    // Each blit is followed by a copy of the window's picture as it stands after that blit.
    auto blitAndRead = [&](const Rect& client, const Rect* from = nullptr) {
      EXPECT_EQ(front->Blit(&client, *back, from, kBlitWait), Result::Ok);
      shown.push_back(window.picture);
    };
    if (marked) {
      std::shared_ptr<Surface> mark = Make(4, 4);
      EXPECT_EQ(mark->Fill(nullptr, 0x0A0B0C), Result::Ok);
      EXPECT_EQ(front->BlitFast(10, 10, *mark, nullptr, kBlitWait), Result::Ok);
    }
    DrawQuarters(*back);
    Rect client{100, 50, 900, 650};
    blitAndRead(client);
    // Frame rows 200 to 260 land at desktop rows 250 to 310, so desktop (100, 250) is the first
    // pixel of the band.
    Rect band{0, 200, 800, 260};
    EXPECT_EQ(back->Fill(&band, 0x123456), Result::Ok);
    blitAndRead(client);
    std::thread cursor([&] {
      Rect spot{400, 300, 410, 310};
      EXPECT_EQ(front->Fill(&spot, 0xFEDCBA), Result::Ok);
    });
    cursor.join();
    PresentChangedScreens();
    shown.push_back(window.picture);
    // The primary must still hold what the other thread and the band wrote, even in the run where
    // the window lent its pixels.
    EXPECT_EQ(PixelAt(*front, 405, 305), 0xFEDCBAu);
    EXPECT_EQ(PixelAt(*front, 100, 250), 0x123456u);
    Rect part{0, 0, 200, 100};
    // The 200 x 100 top-left part of the back buffer goes into a same-sized spot inside the client
    // area.
    blitAndRead(Rect{300, 150, 500, 250}, &part);
    // Moving the window shifts the client to start at 297 + 3 = 300, and the next blit follows it
    // there.
    window.x = 297;
    blitAndRead(Rect{300, 50, 1100, 650});
    window.clientWidth = 640;
    window.clientHeight = 480;
    // The 800 x 600 back buffer is blitted into a 640 x 480 client, so desktop (939, 529), the
    // last pixel of that target, shows the white quarter.
    blitAndRead(Rect{300, 50, 940, 530});
    EXPECT_EQ(PixelAt(*front, 10, 10), marked ? 0x0A0B0Cu : 0u);
    EXPECT_EQ(PixelAt(*front, 939, 529), 0xFFFFFFu);
    return shown;
  }
};

// The copied run goes first, then the fixture is rebuilt and the same steps run with lending;
// every recorded picture must match byte for byte.
TEST_P(LentPixelsTest, LentPixelsShowTheBytesACopyShows) {
  const bool marked = GetParam();
  std::vector<sys::Picture> copied = ShowFrames(false, marked);
  EXPECT_EQ(window.framesShownLent, 0);
  front.reset();
  back.reset();
  window.framesShownLent = 0;
  // Rerunning SetUp gives a fresh device on the same desktop, so the lending run starts from the
  // same state as the copying run.
  SetUp();
  std::vector<sys::Picture> lent = ShowFrames(true, marked);
  EXPECT_GT(window.framesShownLent, 0);
  ASSERT_EQ(lent.size(), copied.size());
  for (size_t frame = 0; frame < lent.size(); ++frame) {
    EXPECT_EQ(lent[frame].width, copied[frame].width) << frame;
    EXPECT_EQ(lent[frame].height, copied[frame].height) << frame;
    EXPECT_TRUE(lent[frame].pixels == copied[frame].pixels) << frame;
  }
}

// The parameter chooses whether the desktop beyond the window carries a mark; the test names read
// Blank and Marked.
INSTANTIATE_TEST_SUITE_P(DesktopBeyondTheWindow, LentPixelsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Marked") : std::string("Blank");
                         });

TEST_F(ScreenTest, PixelsTheWindowTakesAwayComeBackToThePrimary) {
  window.lendsPixels = true;
  GoWindowed();
  DrawQuarters(*back);
  Rect client{100, 50, 900, 650};
  ASSERT_EQ(front->Blit(&client, *back, nullptr, kBlitWait), Result::Ok);
  ASSERT_EQ(back->Fill(nullptr, 0x345678), Result::Ok);
  ASSERT_EQ(front->Blit(&client, *back, nullptr, kBlitWait), Result::Ok);
  // Of the two blits, only one frame went out on lent pixels.
  ASSERT_EQ(window.framesShownLent, 1);
  // After the window gives its pixels back, the next frame is copied, and lending resumes only on
  // the frame after it.
  window.GiveBackPixels();
  ASSERT_EQ(front->Blit(&client, *back, nullptr, kBlitWait), Result::Ok);
  EXPECT_EQ(window.framesShownLent, 1);  // copied
  ASSERT_EQ(front->Blit(&client, *back, nullptr, kBlitWait), Result::Ok);
  EXPECT_EQ(window.framesShownLent, 2);  // lent again once a copy was shown
  window.GiveBackPixels();
  // After the last give-back, the primary's client corners (100, 50) and (899, 649) hold the
  // window's final frame.
  EXPECT_EQ(PixelAt(*front, 100, 50), 0x345678u);
  EXPECT_EQ(PixelAt(*front, 899, 649), 0x345678u);
  EXPECT_EQ(window.picture.At(0, 0), 0xFF345678u);
}

TEST_F(ScreenTest, LeavingTheExclusiveLevelLeavesTheDesktopFullScreen) {
  GoFullScreen();
  ASSERT_TRUE(window.fullScreen);
  ASSERT_EQ(device->SetCooperativeLevel(&window, CooperativeLevel::Normal), Result::Ok);
  EXPECT_FALSE(window.fullScreen);
  // The display mode returns to the desktop's 1920 x 1080 x 32, not the 800 x 600 the test set.
  EXPECT_EQ(device->GetDisplayMode(), (DisplayMode{1920, 1080, 32}));
}

}  // namespace
