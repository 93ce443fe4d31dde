/*
 * Keeps a surface's pixels in its own buffer, or for the primary partly in pixels lent by the
 * window, and serves locking, filling, blitting and flipping on them. Each write goes through
 * Plane or PlaneFor, which count writes in mWrites and end the all-zeros state. A kept opaque box
 * is valid only at the write count it was taken at. Pixels and PixelsFor take back lent pixels
 * unless the request fits the lent area. Most public methods take mMutex themselves, while the
 * private helpers expect it held.
 */
#include "system/gfx/Surface.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "system/gfx/Adapter.h"
#include "system/gfx/LockedViews.h"
#include "system/gfx/PixelCopy.h"
#include "system/gfx/Screen.h"

namespace sys::gfx {
namespace {

// Mask of the bits a pixel value holds; the 32 case avoids an undefined full-width shift.
uint32_t ValueBits(const PixelFormat& format) {
  return format.bitCount >= 32 ? 0xFFFFFFFFu : (1u << format.bitCount) - 1;
}

}  // namespace

int32_t PitchFor(int32_t width, const PixelFormat& format) {
  int32_t bytes = width * static_cast<int32_t>(format.BytesPerPixel());
  // Rows start on 4-byte boundaries: 3 pixels of R5G6B5 take 6 bytes, padded to 8.
  return (bytes + 3) & ~3;
}

Surface::Surface(std::shared_ptr<Adapter> adapter, uint64_t owner, const SurfaceDesc& desc,
                 uint64_t countedBytes)
    : mAdapter(std::move(adapter)), mOwner(owner), mDesc(desc), mCountedBytes(countedBytes) {
  mDesc.pitch = PitchFor(mDesc.width, *mDesc.format);
  // resize value-initialises, so a new surface holds only zeros.
  mPixels.resize(static_cast<size_t>(mDesc.pitch) * static_cast<size_t>(mDesc.height));
}

Surface::~Surface() {
  // Only video-memory surfaces untrack themselves and return their counted bytes to the adapter.
  if (!InVideoMemory()) return;
  mAdapter->Untrack(this);
  mAdapter->ReleaseVideoMemory(mCountedBytes);
}

SurfaceDesc Surface::Describe() const { return mDesc; }

Result Surface::Usable() const {
  // A lost surface reports lost even while locked.
  if (Lost()) return Result::SurfaceLost;
  if (mLocked) return Result::SurfaceBusy;
  return Result::Ok;
}

Result Surface::Lock(const Rect* area, LockedPixels& out) {
  FinishPendingDrawing();
  // A non-Ok result the adapter gives for this operation is returned before anything else is
  // checked.
  if (Result forced = mAdapter->TakeForced(AdapterOperation::Lock); forced != Result::Ok) return forced;
  Rect whole = SizeRect(mDesc.width, mDesc.height);
  Rect locked = area ? *area : whole;
  // The area must be non-empty and wholly inside the surface; no clipping is done.
  if (locked.IsEmpty() || Intersect(locked, whole) != locked) return Result::InvalidArgument;
  std::lock_guard guard(mMutex);
  if (Result usable = Usable(); usable != Result::Ok) return usable;
  mLocked = true;
  // Plane counts the lock as a write, since the caller may change any pixel.
  const LockedPixels plane = Plane();
  out.bits = plane.bits + static_cast<size_t>(locked.top) * static_cast<size_t>(plane.pitch) +
             static_cast<size_t>(locked.left) * Format().BytesPerPixel();
  out.pitch = plane.pitch;
  out.width = locked.Width();
  out.height = locked.Height();
  out.format = Format();
  return Result::Ok;
}

Result Surface::LockForRendering(LockedPixels& out) { return LockForDevice(out, true); }

Result Surface::LockForSampling(LockedPixels& out) { return LockForDevice(out, false); }

Result Surface::LockForDevice(LockedPixels& out, bool writes) {
  std::lock_guard guard(mMutex);
  if (Result usable = Usable(); usable != Result::Ok) return usable;
  mLocked = true;
  // Sampling only reads, so it neither counts a write nor ends the all-zeros state.
  out = writes ? Plane() : Pixels();
  return Result::Ok;
}

void Surface::KeepOpaqueBox(const OpaqueBox& box, uint64_t writes) {
  std::lock_guard guard(mMutex);
  mOpaqueBox = KeptBox{box, writes};
}

bool Surface::KeptOpaqueBox(OpaqueBox& out) const {
  std::lock_guard guard(mMutex);
  // A box kept before a later write no longer describes the pixels.
  if (!mOpaqueBox || mOpaqueBox->writes != mWrites.load()) return false;
  out = mOpaqueBox->box;
  return true;
}

void Surface::KnowOpaqueBox(const Rect& written) {
  FinishPendingDrawing();
  std::lock_guard guard(mMutex);
  // Nothing is done if the surface is busy or lost, or if a box is already current.
  if (Usable() != Result::Ok || (mOpaqueBox && mOpaqueBox->writes == mWrites.load())) return;
  TextureLevel level = TextureLevelOf(Pixels());
  // Zeros show nothing where texels have alpha; without alpha every texel
  // shows, and none is read.
  const Rect inside = Intersect(written, SizeRect(mDesc.width, mDesc.height));
  // mWriteFromZeros equals mWrites only while one write has happened since the surface held only
  // zeros. At mWrites 7, Plane sets mWriteFromZeros to 8 and mWrites to 8; the next write makes
  // mWrites 9. Until then only the written rectangle needs scanning.
  const bool onlyWritten = mWriteFromZeros == mWrites.load() && level.format == PixelLayout::A8R8G8B8 &&
                           inside.Width() > 0 && inside.Height() > 0;
  if (onlyWritten) {
    level.pixels += static_cast<size_t>(inside.top) * static_cast<size_t>(level.pitch) +
                    static_cast<size_t>(inside.left) * 4;
    level.width = inside.Width();
    level.height = inside.Height();
  }
  OpaqueBox box;
  if (!FindLevelOpaqueBox(level, box)) return;
  // Moved back into surface coordinates; an empty box stays as it is.
  if (onlyWritten && !box.IsEmpty()) box = Moved(box, inside.left, inside.top);
  mOpaqueBox = KeptBox{box, mWrites.load()};
}

Result Surface::Unlock() {
  {
    std::lock_guard guard(mMutex);
    if (!mLocked) return Result::NotLocked;
    mLocked = false;
  }
  // Changed runs outside the lock because it may present, and Present takes the primary's mutex,
  // which is not recursive.
  Changed();
  return Result::Ok;
}

LockedPixels Surface::Plane() {
  // Marks the write about to happen as the first from zeros, as KnowOpaqueBox checks.
  if (mOnlyZeros) mWriteFromZeros = mWrites.load() + 1;
  mOnlyZeros = false;
  ++mWrites;
  return Pixels();
}

LockedPixels Surface::Pixels() {
  TakeBackPixels();
  return LockedPixels{mPixels.data(), mDesc.pitch, mDesc.width, mDesc.height, Format()};
}

LockedPixels Surface::PlaneFor(const Rect& touched) {
  if (mOnlyZeros) mWriteFromZeros = mWrites.load() + 1;
  mOnlyZeros = false;
  ++mWrites;
  return PixelsFor(touched);
}

// The lent plane reaches from the surface's origin to the area's far
// corner; only the area itself is ever read or written through it.
LockedPixels Surface::PixelsFor(const Rect& touched) {
  // An empty rectangle, or one inside the lent area, is served from the lent pixels. Anything else
  // brings them back first.
  if (!mLent || !(touched.IsEmpty() || Intersect(touched, mLent->area) == touched)) return Pixels();
  const Rect& area = mLent->area;
  // Take an area at left 100, top 50, with pitch 4000 and 4-byte pixels. The origin is 200400, so
  // surface point (100, 50) lands on the first lent byte.
  const ptrdiff_t origin = static_cast<ptrdiff_t>(area.top) * mLent->pitch +
                           static_cast<ptrdiff_t>(area.left) * Format().BytesPerPixel();
  return LockedPixels{mLent->bits - origin, mLent->pitch, area.right, area.bottom, Format()};
}

// Its own pixels under the lent area go back to the system when nothing
// else in them needs keeping: every byte around the area is zero, as the
// pages will read once forgotten.
void Surface::UseLentPixels(const LentPixels& lent) {
  mLent = lent;
  if (!OnlyZerosOutside(lent.area)) return;
  const auto pitch = static_cast<size_t>(mDesc.pitch);
  ForgetPages(mPixels, static_cast<size_t>(lent.area.top) * pitch, static_cast<size_t>(lent.area.bottom) * pitch);
}

void Surface::TakeBackPixels() {
  if (!mLent) return;
  const LentPixels lent = *mLent;
  // Reset before Plane, which calls Pixels and so TakeBackPixels again; with mLent still set that
  // would recurse.
  mLent.reset();
  const size_t rowBytes = static_cast<size_t>(lent.area.Width()) * Format().BytesPerPixel();
  LockedPixels own = Plane();
  for (int32_t y = lent.area.top; y < lent.area.bottom; ++y) {
    std::memcpy(own.bits + static_cast<size_t>(y) * static_cast<size_t>(own.pitch) +
                    static_cast<size_t>(lent.area.left) * Format().BytesPerPixel(),
                lent.bits + static_cast<size_t>(y - lent.area.top) * static_cast<size_t>(lent.pitch), rowBytes);
  }
}

bool Surface::OnlyZerosOutside(const Rect& area) const {
  const size_t bytes = Format().BytesPerPixel();
  auto zeros = [&](int32_t y, int32_t from, int32_t to) {
    if (to <= from) return true;
    const uint8_t* row = mPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(mDesc.pitch);
    return std::all_of(row + static_cast<size_t>(from) * bytes, row + static_cast<size_t>(to) * bytes,
                       [](uint8_t byte) { return byte == 0; });
  };
  // Rows outside the area are checked whole; rows within it only left and right of the area.
  for (int32_t y = 0; y < mDesc.height; ++y) {
    const bool inside = y >= area.top && y < area.bottom;
    if (!inside && !zeros(y, 0, mDesc.width)) return false;
    if (inside && !(zeros(y, 0, area.left) && zeros(y, area.right, mDesc.width))) return false;
  }
  return true;
}

Rect Surface::WritableArea() const {
  std::shared_ptr<Clipper> clipper;
  {
    std::lock_guard guard(mMutex);
    // Only the pointer is copied under the lock; the clipper is queried outside it.
    clipper = mClipper;
  }
  Rect clip;
  // With no clipper, or one that gives no clip rectangle, the whole surface is writable.
  if (!clipper || clipper->GetClipRect(clip) != Result::Ok) return Bounds();
  return Intersect(Bounds(), clip);
}

void Surface::Changed() {
  if (mScreen) mScreen->FrontChanged();
}

Result Surface::Fill(const Rect* area, uint32_t pixel) {
  FinishPendingDrawing();
  if (Result forced = mAdapter->TakeForced(AdapterOperation::ColorFill); forced != Result::Ok) return forced;
  Rect filled = area ? *area : Bounds();
  // A zero-size area passes here and fills nothing; only an inverted one is refused.
  if (filled.right < filled.left || filled.bottom < filled.top || !InCoordinateRange(filled)) {
    return Result::InvalidArgument;
  }
  // Worked out before locking, since WritableArea takes mMutex itself.
  Rect clip = WritableArea();
  {
    std::lock_guard guard(mMutex);
    if (Result usable = Usable(); usable != Result::Ok) return usable;
    // Zeros over nothing but zeros change nothing; writing them would touch
    // the pages of a surface fresh from calloc for no picture.
    const uint32_t value = pixel & ValueBits(Format());
    const Rect written = Intersect(filled, clip);
    if (value != 0 || !mOnlyZeros) FillPixels(PlaneFor(written), written, value);
  }
  Changed();
  return Result::Ok;
}

Result Surface::Blit(const Rect* area, Surface& source, const Rect* sourceArea, uint32_t flags) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::Blit); forced != Result::Ok) return forced;
  Rect to = area ? *area : Bounds();
  Rect from = sourceArea ? *sourceArea : source.Bounds();
  if (to.IsEmpty() || from.IsEmpty() || !InCoordinateRange(to) || !InCoordinateRange(from)) {
    return Result::InvalidArgument;
  }
  return CopyFrom(to, source, from, WritableArea(), flags);
}

Result Surface::BlitFast(int32_t x, int32_t y, Surface& source, const Rect* sourceArea, uint32_t flags) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::BlitFast); forced != Result::Ok) return forced;
  Rect from = sourceArea ? *sourceArea : source.Bounds();
  // A zero-size rectangle, used only to range-check the corner.
  Rect corner{x, y, x, y};
  if (from.IsEmpty() || !InCoordinateRange(from) || !InCoordinateRange(corner)) return Result::InvalidArgument;
  Rect to{x, y, x + from.Width(), y + from.Height()};
  // BlitFast clips to the surface's bounds, not to its clipper.
  return CopyFrom(to, source, from, Bounds(), flags);
}

Result Surface::CopyFrom(const Rect& area, Surface& source, const Rect& sourceArea, const Rect& clip,
                         uint32_t flags) {
  // Pending drawing on both surfaces is finished before either lock is taken.
  FinishPendingDrawing();
  source.FinishPendingDrawing();
  bool self = &source == this;
  std::unique_lock ownLock(mMutex, std::defer_lock);
  std::unique_lock sourceLock(source.mMutex, std::defer_lock);
  // A copy onto itself takes one mutex, since locking it twice would deadlock. Two are taken with
  // std::lock, so two threads blitting in opposite directions cannot deadlock.
  if (self) {
    ownLock.lock();
  } else {
    std::lock(ownLock, sourceLock);
  }
  if (Result usable = source.Usable(); usable != Result::Ok) return usable;
  if (Result usable = Usable(); usable != Result::Ok) return usable;
  bool keyed = (flags & kBlitSourceColorKey) != 0;
  if (keyed && !source.mColorKey) return Result::NoColorKey;
  if (Result fits = CheckCopy(source.Format(), Format(), source.mPalette != nullptr); fits != Result::Ok) {
    return fits;
  }
  CopyOptions options;
  Palette::Entries entries{};
  if (source.mPalette) {
    // The palette is copied so the whole copy sees one set of entries.
    entries = source.mPalette->Snapshot();
    options.palette = entries.data();
  }
  if (keyed) {
    options.keyed = true;
    options.keyLow = source.mColorKey->low;
    options.keyHigh = source.mColorKey->high;
  }
  // A surface copied onto itself is read from a copy, so that what is
  // written never feeds what is read.
  std::vector<uint8_t> snapshot;
  // For a self-copy, Pixels takes back any lent pixels first, so the snapshot holds the whole
  // picture. Another source serves its lent pixels when the area fits in them.
  LockedPixels from = self ? Pixels() : source.PixelsFor(Intersect(sourceArea, source.Bounds()));
  if (self) {
    snapshot.assign(mPixels.begin(), mPixels.end());
    from.bits = snapshot.data();
  }
  const Rect writable = Intersect(clip, Bounds());
  // Only the part of the target inside the clip and the bounds counts as written.
  CopyPixels(from, sourceArea, PlaneFor(Intersect(area, writable)), area, writable, options);
  // Both locks are let go before Changed, for the reason given in Unlock.
  ownLock.unlock();
  if (!self) sourceLock.unlock();
  Changed();
  return Result::Ok;
}

Result Surface::SetColorKey(const ColorKey* key) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::SetColorKey); forced != Result::Ok) return forced;
  std::lock_guard guard(mMutex);
  // A null key clears the key.
  mColorKey = key ? std::optional<ColorKey>(*key) : std::nullopt;
  return Result::Ok;
}

Result Surface::GetColorKey(ColorKey& out) const {
  std::lock_guard guard(mMutex);
  if (!mColorKey) return Result::NoColorKey;
  out = *mColorKey;
  return Result::Ok;
}

Result Surface::SetPalette(std::shared_ptr<Palette> palette) {
  // Only palette-indexed formats take a palette; a null palette removes one.
  if (!Format().IsPaletteIndexed()) return Result::InvalidPixelFormat;
  std::lock_guard guard(mMutex);
  mPalette = std::move(palette);
  return Result::Ok;
}

Result Surface::GetPalette(std::shared_ptr<Palette>& out) const {
  std::lock_guard guard(mMutex);
  if (!mPalette) return Result::NoPalette;
  out = mPalette;
  return Result::Ok;
}

Result Surface::SetClipper(std::shared_ptr<Clipper> clipper) {
  std::lock_guard guard(mMutex);
  mClipper = std::move(clipper);
  return Result::Ok;
}

Result Surface::GetClipper(std::shared_ptr<Clipper>& out) const {
  std::lock_guard guard(mMutex);
  if (!mClipper) return Result::NoClipper;
  out = mClipper;
  return Result::Ok;
}

Result Surface::AttachSurface(std::shared_ptr<Surface> depth) {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::AttachSurface); forced != Result::Ok) return forced;
  if (!depth || depth.get() == this) return Result::InvalidArgument;
  // The attached surface must be a depth buffer, and this one must not be.
  if (!(depth->Caps() & kCapsDepthBuffer) || (Caps() & kCapsDepthBuffer)) return Result::InvalidCaps;
  if (depth->Width() != Width() || depth->Height() != Height()) return Result::InvalidArgument;
  std::lock_guard guard(mMutex);
  if (mDepth) return Result::AlreadyAttached;
  mDepth = std::move(depth);
  return Result::Ok;
}

Result Surface::DetachSurface(const Surface& depth) {
  std::lock_guard guard(mMutex);
  if (mDepth.get() != &depth) return Result::NotAttached;
  mDepth.reset();
  return Result::Ok;
}

Result Surface::Flip() {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::Flip); forced != Result::Ok) return forced;
  // Flipping needs a front buffer with a back buffer attached.
  if (!(Caps() & kCapsFrontBuffer) || !mBackBuffer) return Result::NotFlippable;
  FinishPendingDrawing();
  mBackBuffer->FinishPendingDrawing();
  {
    std::scoped_lock guard(mMutex, mBackBuffer->mMutex);
    if (Result usable = Usable(); usable != Result::Ok) return usable;
    if (Result usable = mBackBuffer->Usable(); usable != Result::Ok) return usable;
    // Lent pixels come back first, so the swap moves the complete picture to the back buffer.
    TakeBackPixels();
    std::swap(mPixels, mBackBuffer->mPixels);
    std::swap(mOnlyZeros, mBackBuffer->mOnlyZeros);
    // Both buffers changed content, so boxes kept for either are now stale.
    ++mWrites;
    ++mBackBuffer->mWrites;
  }
  Changed();
  return Result::Ok;
}

Result Surface::GetFlipStatus() const {
  if (Result forced = mAdapter->TakeForced(AdapterOperation::FlipStatus); forced != Result::Ok) return forced;
  return IsLost();
}

Result Surface::GetAttachedSurface(uint32_t caps, std::shared_ptr<Surface>& out) const {
  std::lock_guard guard(mMutex);
  // Checked in this order. The first whose caps contain every requested bit is returned, so caps 0
  // takes the first attached.
  for (const std::shared_ptr<Surface>& attached : {mBackBuffer, mDepth, mNextLevel}) {
    if (attached && (attached->Caps() & caps) == caps) {
      out = attached;
      return Result::Ok;
    }
  }
  return Result::NotAttached;
}

Result Surface::IsLost() const { return Lost() ? Result::SurfaceLost : Result::Ok; }

Result Surface::Restore() {
  FinishPendingDrawing();
  if (Result forced = mAdapter->TakeForced(AdapterOperation::RestoreSurface); forced != Result::Ok) return forced;
  {
    std::lock_guard guard(mMutex);
    if (Lost()) FillWithGarbage();
  }
  // Each next level is restored in turn, whether or not this one was lost.
  return mNextLevel ? mNextLevel->Restore() : Result::Ok;
}

uint8_t Surface::GarbageByte(size_t offset) {
  // A pattern of stripes and noise that no picture is drawn with.
  uint32_t mixed = static_cast<uint32_t>(offset) * 2654435761u;
  // The same offset always gives the same byte.
  return static_cast<uint8_t>((mixed >> 24) ^ 0xA5);
}

void Surface::FillWithGarbage() {
  mOnlyZeros = false;
  ++mWrites;
  // Lent pixels come back first, so no part of the picture stays in the window's pixels.
  TakeBackPixels();
  for (size_t i = 0; i < mPixels.size(); ++i) mPixels[i] = GarbageByte(i);
  // Clearing the lost flag is what makes the surface usable again.
  mLost.store(false);
}

}  // namespace sys::gfx
