/*
 * Keeps a registry of live screens and shows each one's primary surface in its window. Present may
 * hand the window a view straight into a four-byte RGB primary and then lend the window's pixels
 * to it. Otherwise it converts the region into a 32-bit staging buffer. A change from another
 * thread only sets mChanged, and PresentChangedScreens on the main thread shows the screens that
 * have it set.
 */
#include "system/gfx/Screen.h"

#include <algorithm>
#include <mutex>

#include "system/gfx/Clipper.h"
#include "system/gfx/Surface.h"
#include "system/window/NativeWindow.h"

namespace sys::gfx {
namespace {

// Guards gScreens: each screen registers and removes itself under this lock.
std::mutex gScreensMutex;
std::vector<Screen*> gScreens;

bool IsFourByteRgb(const PixelFormat& format) {
  PixelLayout layout = LayoutOf(format);
  return layout == PixelLayout::X8R8G8B8 || layout == PixelLayout::A8R8G8B8;
}

}  // namespace

// FrontChanged and PresentIfChanged present only on the thread that made the screen.
Screen::Screen(NativeWindow* window) : mWindow(window), mMainThread(std::this_thread::get_id()) {
  std::lock_guard guard(gScreensMutex);
  gScreens.push_back(this);
}

Screen::~Screen() {
  std::lock_guard guard(gScreensMutex);
  std::erase(gScreens, this);
}

void Screen::SetFullScreen(bool on) {
  if (on == mFullScreen) return;
  mFullScreen = on;
  mWindow->SetDesktopFullScreen(on);
}

void Screen::FrontChanged() {
  if (OnMainThread()) {
    // Cleared before presenting, so a change another thread marks meanwhile is kept for the next
    // pass.
    mChanged.store(false);
    Present();
    return;
  }
  mChanged.store(true);
}

void Screen::PresentIfChanged() {
  // exchange reads and clears the flag in one step, so each marked change leads to at most one
  // Present.
  if (OnMainThread() && mChanged.exchange(false)) Present();
}

void Screen::Present() {
  std::shared_ptr<Surface> primary = mPrimary.lock();
  if (!primary) return;
  Rect region = mFullScreen ? primary->Bounds() : ClientAreaOnDesktop(*mWindow);
  if (region.IsEmpty()) return;
  std::lock_guard guard(primary->mMutex);
  if (primary->Lost()) return;
  // A lent region the window still shows already holds the picture. Anything else copies the lent
  // pixels back first.
  if (primary->mLent) {
    if (primary->mLent->area == region && mWindow->ShowLentPixels()) return;
    primary->TakeBackPixels();
  }
  mWindow->ReturnPixels();
  LockedPixels plane = primary->Plane();
  Rect inside = Intersect(region, primary->Bounds());
  FrameView frame{nullptr, region.Width(), region.Height(), 0};
  // The window can read the primary's rows in place only for four-byte RGB with the whole region
  // inside the primary.
  if (IsFourByteRgb(plane.format) && inside == region) {
    frame.pixels = plane.bits + static_cast<size_t>(region.top) * static_cast<size_t>(plane.pitch) +
                   4 * static_cast<size_t>(region.left);
    frame.pitch = plane.pitch;
    mWindow->ShowFrame(frame);
    BorrowWindowPixels(primary, region);
    return;
  }
  // Other formats, and windows partly off the desktop, go through a copy.
  mStaging.assign(static_cast<size_t>(region.Width()) * static_cast<size_t>(region.Height()), 0);
  uint32_t bytes = plane.format.BytesPerPixel();
  // Two-byte formats look up all 65536 values, built once per format, instead of widening each
  // pixel.
  const std::vector<uint32_t>* table = bytes == 2 ? &WideningTable(plane.format) : nullptr;
  for (int32_t y = std::max(inside.top, region.top); y < inside.bottom; ++y) {
    const uint8_t* row = plane.bits + static_cast<size_t>(y) * static_cast<size_t>(plane.pitch);
    uint32_t* out = mStaging.data() + static_cast<size_t>(y - region.top) * static_cast<size_t>(region.Width());
    for (int32_t x = inside.left; x < inside.right; ++x) {
      uint32_t pixel = ReadPixel(row + static_cast<size_t>(x) * bytes, bytes);
      out[x - region.left] = table ? (*table)[pixel] : ArgbFromPixel(plane.format, pixel);
    }
  }
  frame.pixels = reinterpret_cast<const uint8_t*>(mStaging.data());
  frame.pitch = 4 * region.Width();
  mWindow->ShowFrame(frame);
}

// The window's pixels now hold the region's picture as the primary does:
// where the window lends them, the primary draws straight into them from
// then on, and the next frames are shown with no copy.
void Screen::BorrowWindowPixels(const std::shared_ptr<Surface>& primary, const Rect& region) {
  // A weak pointer, so the window's callback neither keeps the primary alive nor touches it once
  // it is gone.
  std::weak_ptr<Surface> borrower = primary;
  int32_t pitch = 0;
  uint8_t* pixels = mWindow->LendPixels(
      region.Width(), region.Height(), pitch,
      [borrower] {
        if (std::shared_ptr<Surface> surface = borrower.lock()) {
          std::lock_guard guard(surface->mMutex);
          surface->TakeBackPixels();
        }
      },
      primary->mMutex);
  // With no pixels lent, the primary keeps its own buffer and later frames take Present's other
  // paths.
  if (pixels) primary->UseLentPixels(Surface::LentPixels{region, pixels, pitch});
}

const std::vector<uint32_t>& Screen::WideningTable(const PixelFormat& format) {
  if (mTable.empty() || !(mTableFormat == format)) {
    mTableFormat = format;
    mTable.resize(1u << 16);
    for (uint32_t pixel = 0; pixel < mTable.size(); ++pixel) mTable[pixel] = ArgbFromPixel(format, pixel);
  }
  return mTable;
}

void PresentChangedScreens() {
  std::lock_guard guard(gScreensMutex);
  // The registry lock is held through each Present, so no screen is removed meanwhile.
  for (Screen* screen : gScreens) screen->PresentIfChanged();
}

}  // namespace sys::gfx
