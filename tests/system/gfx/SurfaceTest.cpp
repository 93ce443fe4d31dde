/*
 * Tests surfaces built through the rig's Make, TryMake and DescOf helpers. They check what a
 * surface reports about itself, the defaults it takes, which descriptions are refused, and round
 * trips through locks in each pixel format. Further cases cover which calls count as writes, the
 * adapter's video-memory budget, loss and restore, and results forced onto the adapter's queue.
 * Lock and Unlock must be paired, and a second lock while one is held fails.
 */
#include "system/gfx/Surface.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/system/gfx/GfxRig.h"

namespace {

using namespace sys::gfx;

using SurfaceTest = GfxRig;

TEST_F(SurfaceTest, DescribesSizeMemoryFormatAndPitch) {
  std::shared_ptr<Surface> surface = Make(3, 5, kCapsSystemMemory, MakePixelFormat(PixelLayout::R5G6B5));
  SurfaceDesc desc = surface->Describe();
  EXPECT_EQ(desc.width, 3);
  EXPECT_EQ(desc.height, 5);
  // The surface gains kCapsOffscreenPlain even though only system memory was asked for.
  EXPECT_EQ(desc.caps, kCapsSystemMemory | kCapsOffscreenPlain);
  EXPECT_EQ(*desc.format, MakePixelFormat(PixelLayout::R5G6B5));
  // Three R5G6B5 pixels take 3 x 2 = 6 bytes, which rounds up to 8.
  EXPECT_EQ(desc.pitch, 8);  // six bytes of pixels, rows kept 4-byte aligned
}

TEST_F(SurfaceTest, TakesTheDisplayFormatAndVideoMemoryUnlessTold) {
  // With no caps and no format, the surface takes the display's X8R8G8B8 and goes to video memory,
  // so a row of 4 pixels is 16 bytes.
  std::shared_ptr<Surface> surface = Make(4, 4, 0);
  EXPECT_EQ(surface->Format(), MakePixelFormat(PixelLayout::X8R8G8B8));
  EXPECT_TRUE(surface->InVideoMemory());
  EXPECT_EQ(surface->Pitch(), 16);
}

TEST_F(SurfaceTest, PaletteSurfacesLiveInSystemMemoryOnly) {
  PixelFormat palette = MakePixelFormat(PixelLayout::Palette8);
  // With no memory asked for, a palette surface quietly goes to system memory; asking for video
  // memory outright is refused.
  EXPECT_FALSE(Make(4, 4, 0, palette)->InVideoMemory());
  SurfaceDesc video = DescOf(4, 4, kCapsVideoMemory, palette);
  EXPECT_EQ(TryMake(video), Result::InvalidPixelFormat);
}

TEST_F(SurfaceTest, RefusesDescriptionsThatDoNotFit) {
  PixelFormat bgr = MakePixelFormat(PixelLayout::X8R8G8B8);
  // Swapping the red and blue masks yields a blue-first layout that the device refuses.
  std::swap(bgr.redMask, bgr.blueMask);
  struct Case {
    SurfaceDesc desc;
    Result expected;
  } cases[] = {
      {DescOf(0, 4), Result::InvalidArgument},
      {DescOf(4, -1), Result::InvalidArgument},
      {DescOf(20000, 4), Result::InvalidArgument},
      {DescOf(4, 4, 0, bgr), Result::InvalidPixelFormat},
      {DescOf(4, 4, kCapsVideoMemory | kCapsSystemMemory), Result::InvalidCaps},
      {DescOf(4, 4, kCapsDepthBuffer), Result::InvalidPixelFormat},
      {DescOf(4, 4, 0, MakePixelFormat(PixelLayout::Depth16)), Result::InvalidCaps},
      {DescOf(4, 4, kCapsFlip), Result::InvalidCaps},
  };
  for (const Case& c : cases) EXPECT_EQ(TryMake(c.desc), c.expected) << c.desc.width << "x" << c.desc.height;
}

class SurfaceLockTable : public SurfaceTest, public testing::WithParamInterface<PixelLayout> {};

// Each colour is written to pixel (2, 1) through a one-pixel lock, then read back through a lock
// of the whole surface. It must come back exactly as written, and converting it to ARGB and back
// must be lossless. The chosen colours carry half alpha and odd low bits, so formats without alpha
// or with few bits must drop them consistently.
TEST_P(SurfaceLockTable, PixelsGoInThroughLockAndComeBackWidened) {
  PixelFormat format = MakePixelFormat(GetParam());
  std::shared_ptr<Surface> surface = Make(3, 3, kCapsSystemMemory, format);
  const uint32_t colors[] = {0xFF000000, 0xFFFFFFFF, 0x80877F0F, 0x3C12ABEF};
  for (uint32_t color : colors) {
    LockedPixels locked;
    Rect pixel{2, 1, 3, 2};
    ASSERT_EQ(surface->Lock(&pixel, locked), Result::Ok);
    // A lock of one pixel returns bits pointing at that pixel, not at the surface's first row.
    WritePixel(locked.bits, format.BytesPerPixel(), PixelFromArgb(format, color));
    ASSERT_EQ(surface->Unlock(), Result::Ok);

    ASSERT_EQ(surface->Lock(nullptr, locked), Result::Ok);
    // In the whole-surface lock, row 1 starts one pitch in, and column 2 is two pixels further
    // along.
    uint32_t stored = ReadPixel(locked.bits + locked.pitch + 2 * format.BytesPerPixel(), format.BytesPerPixel());
    ASSERT_EQ(surface->Unlock(), Result::Ok);
    EXPECT_EQ(stored, PixelFromArgb(format, color));
    EXPECT_EQ(ArgbFromPixel(format, stored), ArgbFromPixel(format, PixelFromArgb(format, color)));
    EXPECT_EQ(PixelFromArgb(format, ArgbFromPixel(format, stored)), stored) << std::hex << color;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceLockTable,
                         testing::Values(PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8, PixelLayout::R5G6B5,
                                         PixelLayout::X1R5G5B5, PixelLayout::A4R4G4B4, PixelLayout::A1R5G5B5));

TEST_F(SurfaceTest, OneLockAtATime) {
  std::shared_ptr<Surface> surface = Make(4, 4, 0);
  LockedPixels locked;
  // Unlocking with no lock held fails rather than doing nothing.
  EXPECT_EQ(surface->Unlock(), Result::NotLocked);
  ASSERT_EQ(surface->Lock(nullptr, locked), Result::Ok);
  EXPECT_EQ(locked.width, 4);
  EXPECT_EQ(locked.pitch, 16);
  LockedPixels again;
  // A second lock while the first is held is refused, and the first lock stays held until its
  // Unlock.
  EXPECT_EQ(surface->Lock(nullptr, again), Result::SurfaceBusy);
  EXPECT_EQ(surface->Unlock(), Result::Ok);
  EXPECT_EQ(surface->Unlock(), Result::NotLocked);
}

// What can change the pixels counts as a write; sampling them does not.
TEST_F(SurfaceTest, CountsTheTimesItsPixelsCanChange) {
  // The second surface exists only to be blitted from.
  std::shared_ptr<Surface> surface = Make(4, 4, kCapsSystemMemory);
  std::shared_ptr<Surface> other = Make(4, 4, kCapsSystemMemory);
  LockedPixels pixels;
  struct Step {
    const char* what;
    std::function<void()> run;
    uint64_t added;
  };
  const Step steps[] = {
      {"lock", [&] { ASSERT_EQ(surface->Lock(nullptr, pixels), Result::Ok); }, 1},
      {"unlock", [&] { ASSERT_EQ(surface->Unlock(), Result::Ok); }, 0},
      {"sampling", [&] { ASSERT_EQ(surface->LockForSampling(pixels), Result::Ok); }, 0},
      {"its unlock", [&] { ASSERT_EQ(surface->Unlock(), Result::Ok); }, 0},
      {"rendering", [&] { ASSERT_EQ(surface->LockForRendering(pixels), Result::Ok); }, 1},
      {"its unlock", [&] { ASSERT_EQ(surface->Unlock(), Result::Ok); }, 0},
      {"fill", [&] { ASSERT_EQ(surface->Fill(nullptr, 7), Result::Ok); }, 1},
      {"blit onto it", [&] { ASSERT_EQ(surface->Blit(nullptr, *other, nullptr, 0), Result::Ok); }, 1},
  };
  // The steps must run in this order, since each lock is released by the step after it.
  for (const Step& step : steps) {
    const uint64_t before = surface->Writes();
    step.run();
    EXPECT_EQ(surface->Writes() - before, step.added) << step.what;
  }
}

TEST_F(SurfaceTest, LockedAreaMustLieInside) {
  std::shared_ptr<Surface> surface = Make(4, 4, 0);
  LockedPixels locked;
  // The areas are a negative left, a right edge past the 4-pixel width, a zero width (left = right
  // = 2), and reversed corners; each one is refused.
  for (Rect area : {Rect{-1, 0, 2, 2}, Rect{0, 0, 5, 4}, Rect{2, 2, 2, 3}, Rect{3, 3, 1, 1}}) {
    EXPECT_EQ(surface->Lock(&area, locked), Result::InvalidArgument);
  }
}

TEST_F(SurfaceTest, VideoMemoryBudgetRefusesWhatDoesNotFitAndFreesOnRelease) {
  AdapterConfig config = Config();
  config.videoMemory = 1 << 20;
  MakeDevice(config);
  // 512 x 256 pixels x 4 bytes = 524288 bytes, half of the 1 MiB budget.
  std::shared_ptr<Surface> first = Make(512, 256, kCapsVideoMemory);  // 512 KB
  // System memory draws nothing from the budget, so free memory is still 512 KB afterwards.
  std::shared_ptr<Surface> inSystem = Make(512, 256, kCapsSystemMemory);
  DeviceCaps caps;
  ASSERT_EQ(device->GetCaps(caps), Result::Ok);
  EXPECT_EQ(caps.totalVideoMemory, 1u << 20);
  EXPECT_EQ(caps.freeVideoMemory, 512u << 10);

  // 512 x 257 x 4 = 526336 bytes, which is 2048 more than the 524288 still free.
  SurfaceDesc tooBig = DescOf(512, 257, kCapsVideoMemory);
  EXPECT_EQ(TryMake(tooBig), Result::OutOfVideoMemory);
  // A surface with no caps defaults to video memory and takes exactly what is left.
  std::shared_ptr<Surface> second = Make(512, 256, 0);
  ASSERT_EQ(device->GetCaps(caps), Result::Ok);
  EXPECT_EQ(caps.freeVideoMemory, 0u);

  // Releasing a surface returns its bytes to the budget, so a new video surface of the same size
  // fits again.
  first.reset();
  ASSERT_EQ(device->GetCaps(caps), Result::Ok);
  EXPECT_EQ(caps.freeVideoMemory, 512u << 10);
  EXPECT_NE(Make(512, 256, kCapsVideoMemory), nullptr);
}

TEST_F(SurfaceTest, LostVideoSurfacesKeepGarbageUntilRedrawn) {
  std::shared_ptr<Surface> video = Make(8, 2, kCapsVideoMemory);
  std::shared_ptr<Surface> system = Make(8, 2, kCapsSystemMemory);
  LockedPixels locked;
  // Only video-memory surfaces are lost; the system-memory one keeps its state.
  adapter->LoseVideoSurfaces();
  EXPECT_EQ(video->IsLost(), Result::SurfaceLost);
  EXPECT_EQ(video->Lock(nullptr, locked), Result::SurfaceLost);
  EXPECT_EQ(system->IsLost(), Result::Ok);

  ASSERT_EQ(video->Restore(), Result::Ok);
  ASSERT_EQ(video->Lock(nullptr, locked), Result::Ok);
  // Every byte the restore leaves, padding included across pitch x height, equals GarbageByte of
  // its offset.
  for (int32_t i = 0; i < locked.pitch * locked.height; ++i) {
    ASSERT_EQ(locked.bits[i], Surface::GarbageByte(static_cast<size_t>(i)));
  }
  EXPECT_EQ(video->Unlock(), Result::Ok);
  EXPECT_EQ(system->Lock(nullptr, locked), Result::Ok);
  // The system-memory surface keeps its zeroed contents through the loss.
  EXPECT_EQ(locked.bits[0], 0);
}

TEST_F(SurfaceTest, RestoreAllBringsBackEverySurfaceOfTheDeviceOnly) {
  std::shared_ptr<Surface> a = Make(4, 4, 0);
  std::shared_ptr<Surface> b = Make(4, 4, 0);
  std::unique_ptr<Device> other;
  // A second device on the same adapter is lost along with the first, but the restore below leaves
  // its surface lost.
  ASSERT_EQ(Device::Create(adapter, 0, other), Result::Ok);
  std::shared_ptr<Surface> others;
  ASSERT_EQ(other->CreateSurface(DescOf(4, 4), others), Result::Ok);
  adapter->LoseVideoSurfaces();
  ASSERT_EQ(device->RestoreAllSurfaces(), Result::Ok);
  EXPECT_EQ(a->IsLost(), Result::Ok);
  EXPECT_EQ(b->IsLost(), Result::Ok);
  EXPECT_EQ(others->IsLost(), Result::SurfaceLost);
}

TEST_F(SurfaceTest, ForcedResultsArriveInQueueOrder) {
  std::shared_ptr<Surface> surface = Make(4, 4, 0);
  // Forced results queue up per operation and are used first in, first out; the Lock queue and the
  // RestoreAllSurfaces queue are separate.
  adapter->Force(AdapterOperation::Lock, Result::SurfaceLost);
  adapter->Force(AdapterOperation::Lock, Result::WasStillDrawing);
  adapter->Force(AdapterOperation::RestoreAllSurfaces, Result::WrongMode);
  LockedPixels locked;
  EXPECT_EQ(surface->Lock(nullptr, locked), Result::SurfaceLost);
  EXPECT_EQ(surface->Lock(nullptr, locked), Result::WasStillDrawing);
  EXPECT_EQ(device->RestoreAllSurfaces(), Result::WrongMode);
  // Once its queue is empty, each operation goes back to its normal result.
  EXPECT_EQ(surface->Lock(nullptr, locked), Result::Ok);
  EXPECT_EQ(device->RestoreAllSurfaces(), Result::Ok);
}

}  // namespace
