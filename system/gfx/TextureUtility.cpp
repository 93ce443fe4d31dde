/*
 * Sizes and formats textures to fit a 3D device's caps, then loads 32-bit ARGB pixels into one
 * mipmap level or down the whole chain. CreateTexture runs FitSize and ClosestFormat on a copy of
 * the request before asking the device for the surface. LoadTextureFromMemory finds a level with
 * LevelOf and writes it through WriteArea, which locks the area, readies its pages, converts each
 * row and, after unlocking, keeps the opaque box. With kAllLevels it keeps a packed copy of the
 * pixels and halves it with HalveArea for each smaller level until the chain or the area runs out.
 */
#include "system/gfx/TextureUtility.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "system/gfx/raster/PixelCodec.h"
#include "system/os/BigBlocks.h"

namespace sys::gfx {
namespace {

// Doubles from 1, so a side of 1 or less gives 1 and 100 gives 128.
int32_t PowerOfTwoAtLeast(int32_t side) {
  int32_t power = 1;
  while (power < side) power *= 2;
  return power;
}

// The largest power of two not above `limit` (1 for limits below 2).
int32_t PowerOfTwoAtMost(int32_t limit) {
  // Comparing against limit / 2 stops before power would pass the limit: a limit of 1000 ends at
  // 512.
  int32_t power = 1;
  while (power <= limit / 2) power *= 2;
  return power;
}

// For 100 x 20 with a 256 x 256 limit and a ratio of 2, the sides become 128 x 32, and height then
// doubles to 64 so that 128 / 64 no longer exceeds 2. The ratio loops stop at the device's largest
// side, so at that cap the ratio can still be exceeded.
void FitSize(const Device3dCaps& caps, int32_t& width, int32_t& height) {
  width = PowerOfTwoAtLeast(width);
  height = PowerOfTwoAtLeast(height);
  if (caps.squareTexturesOnly) width = height = std::max(width, height);
  const int32_t widest = PowerOfTwoAtMost(caps.maxTextureWidth);
  const int32_t highest = PowerOfTwoAtMost(caps.maxTextureHeight);
  width = std::min(width, widest);
  height = std::min(height, highest);
  // A ratio of zero or less counts as 1, which asks for equal sides.
  const int32_t ratio = std::max(1, caps.maxTextureAspectRatio);
  while (width / height > ratio && height < highest) height *= 2;
  while (height / width > ratio && width < widest) width *= 2;
}

// Each tier takes the first matching entry in the device's order, and an empty list returns the
// asked format unchanged.
PixelFormat ClosestFormat(const Device3dCaps& caps, const PixelFormat& asked) {
  const std::vector<PixelFormat>& offered = caps.textureFormats;
  if (offered.empty()) return asked;
  // Points into `offered`, or is null when no format fits.
  auto find = [&](auto fits) {
    auto found = std::find_if(offered.begin(), offered.end(), fits);
    return found == offered.end() ? nullptr : &*found;
  };
  if (const PixelFormat* same = find([&](const PixelFormat& f) { return f == asked; })) return *same;
  if (const PixelFormat* near = find([&](const PixelFormat& f) {
        return f.bitCount == asked.bitCount && f.HasAlpha() == asked.HasAlpha();
      })) {
    return *near;
  }
  if (const PixelFormat* alike = find([&](const PixelFormat& f) { return f.HasAlpha() == asked.HasAlpha(); })) {
    return *alike;
  }
  return offered.front();
}

// Level `level` of the chain that `texture` heads (held by the level above);
// null past its last.
Surface* LevelOf(Surface& texture, int32_t level) {
  // Level 0 is the texture itself. Any result but Ok from GetAttachedSurface ends the walk with
  // null.
  Surface* at = &texture;
  for (int32_t n = 0; n < level; ++n) {
    std::shared_ptr<Surface> next;
    if (at->GetAttachedSurface(kCapsMipmap, next) != Result::Ok) return nullptr;
    at = next.get();
  }
  return at;
}

// The pages the locked rows' pixels lie in, had at once, as runs of rows
// whose pages follow each other (a picture's rows in a surface of its width
// are one run): a texture fresh from calloc has none yet.
void ReadyLockedRows(const LockedPixels& locked, uint32_t bytes) {
  // A new run starts only when a row begins a full page or more past the previous row's end, so
  // smaller gaps between rows are readied with the run. A pitch equal to the row's bytes gives a
  // single call.
  const size_t rowBytes = static_cast<size_t>(locked.width) * bytes;
  const size_t page = sys::PageBytes();
  uint8_t* runStart = nullptr;
  uint8_t* runEnd = nullptr;
  for (int32_t y = 0; y < locked.height; ++y) {
    uint8_t* row = locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch);
    if (runStart && row >= runEnd + page) {
      sys::ReadyPagesForWriting(runStart, static_cast<size_t>(runEnd - runStart));
      runStart = nullptr;
    }
    if (!runStart) runStart = row;
    runEnd = row + rowBytes;
  }
  if (runStart) sys::ReadyPagesForWriting(runStart, static_cast<size_t>(runEnd - runStart));
}

// Rows of 32-bit pixels `pitch` bytes apart into `area` of the surface, in
// its format: rows as they are into A8R8G8B8, without alpha into X8R8G8B8.
Result WriteArea(Surface& surface, const Rect& area, const uint8_t* pixels, size_t pitch) {
  // A failed Lock returns its result before anything is written.
  LockedPixels locked;
  if (Result result = surface.Lock(&area, locked); result != Result::Ok) return result;
  // The order of checks picks the cheapest copy for each layout: a whole-row memcpy, then a masked
  // row copy, then per-pixel StoreArgb, and finally the generic PixelFromArgb conversion for any
  // other format.
  const PixelLayout layout = LayoutOf(locked.format);
  const uint32_t bytes = locked.format.BytesPerPixel();
  ReadyLockedRows(locked, bytes);
  const size_t rowBytes = static_cast<size_t>(locked.width) * 4;
  for (int32_t y = 0; y < locked.height; ++y) {
    const uint8_t* from = pixels + static_cast<size_t>(y) * pitch;
    uint8_t* to = locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch);
    if (layout == PixelLayout::A8R8G8B8) {
      std::memcpy(to, from, rowBytes);
    } else if (layout == PixelLayout::X8R8G8B8) {
      CopyMaskedRow(from, to, locked.width, 0x00FFFFFFu, 0);
    } else if (IsColourLayout(layout)) {
      for (int32_t x = 0; x < locked.width; ++x) StoreArgb(layout, to + x * bytes, ReadPixel(from + x * 4, 4));
    } else {
      for (int32_t x = 0; x < locked.width; ++x) {
        WritePixel(to + x * bytes, bytes, PixelFromArgb(locked.format, ReadPixel(from + x * 4, 4)));
      }
    }
  }
  // A failed Unlock returns before KnowOpaqueBox, so no box is kept for this write.
  if (Result result = surface.Unlock(); result != Result::Ok) return result;
  // Found while the picture loads, not at its first draw in a later frame.
  surface.KnowOpaqueBox(area);
  return Result::Ok;
}

// The vectors built for mipmaps have rows packed without padding, so the pitch is the area's width
// times 4.
Result WriteArea(Surface& surface, const Rect& area, const std::vector<uint32_t>& argb) {
  return WriteArea(surface, area, reinterpret_cast<const uint8_t*>(argb.data()),
                   static_cast<size_t>(area.Width()) * 4);
}

// Each pixel the average of the two by two (or fewer, at an odd edge)
// pixels it covers in the level above.
std::vector<uint32_t> HalveArea(const std::vector<uint32_t>& argb, int32_t width, int32_t height, int32_t newWidth,
                                int32_t newHeight) {
  // Each pixel's box starts at (2x, 2y) and is cut off at the level's edge, so count is 1 to 4 and
  // never zero, since newWidth = max(1, width / 2) keeps 2x below width.
  std::vector<uint32_t> halved(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight));
  for (int32_t y = 0; y < newHeight; ++y) {
    for (int32_t x = 0; x < newWidth; ++x) {
      uint32_t sums[4] = {};
      uint32_t count = 0;
      for (int32_t sy = 2 * y; sy < std::min(2 * y + 2, height); ++sy) {
        for (int32_t sx = 2 * x; sx < std::min(2 * x + 2, width); ++sx) {
          const uint32_t pixel = argb[static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)];
          // Sums each byte channel separately: four pixels at most, 1020 at most per channel, so
          // no channel carries into the next.
          for (int c = 0; c < 4; ++c) sums[c] += (pixel >> (8 * c)) & 0xFF;
          ++count;
        }
      }
      uint32_t average = 0;
      // Adding count / 2 rounds to nearest: channel values 10 and 11 give (21 + 1) / 2 = 11.
      for (int c = 0; c < 4; ++c) average |= ((sums[c] + count / 2) / count) << (8 * c);
      halved[static_cast<size_t>(y) * static_cast<size_t>(newWidth) + static_cast<size_t>(x)] = average;
    }
  }
  return halved;
}

// An empty area counts as outside.
bool Inside(const Rect& area, const Surface& surface) {
  return !area.IsEmpty() && area.left >= 0 && area.top >= 0 && area.right <= surface.Width() &&
         area.bottom <= surface.Height();
}

}  // namespace

// Negative sides or levels are refused. On any failure `request` keeps what the caller asked for,
// and it is overwritten only once the device has made the surface.
Result CreateTexture(Device& device, const Device3dCaps& caps, TextureRequest& request,
                     std::shared_ptr<Surface>& out) {
  if (request.width <= 0 || request.height <= 0 || request.levels < 0) return Result::InvalidArgument;
  TextureRequest made = request;
  FitSize(caps, made.width, made.height);
  made.format = ClosestFormat(caps, request.format);
  const int32_t chain = MipmapLevelsOf(made.width, made.height);
  // Zero asks for the whole chain, and any larger count is cut to the chain's length.
  made.levels = request.levels == 0 ? chain : std::min(request.levels, chain);
  SurfaceDesc desc;
  desc.width = made.width;
  desc.height = made.height;
  desc.caps = kCapsTexture | (caps.hardwareRasterization ? kCapsVideoMemory : kCapsSystemMemory);
  desc.format = made.format;
  desc.mipMapCount = made.levels;
  if (Result result = device.CreateSurface(desc, out); result != Result::Ok) return result;
  request = made;
  return Result::Ok;
}

Result LoadTextureFromMemory(Surface& texture, int32_t level, const uint8_t* pixels, int32_t pitch, const Rect& area) {
  // Any level below kAllLevels is refused, while kAllLevels itself writes level 0.
  if (!pixels || level < kAllLevels) return Result::InvalidArgument;
  const PixelFormat& format = texture.Format();
  if (!(format.flags & kPixelRgb) || format.IsPaletteIndexed()) return Result::InvalidPixelFormat;
  Surface* target = LevelOf(texture, std::max(level, 0));
  if (!target || !Inside(area, *target)) return Result::InvalidArgument;
  int32_t width = area.Width();
  int32_t height = area.Height();
  // A pitch of 0 means packed rows, and any pitch shorter than a row is refused.
  if (pitch == 0) pitch = width * 4;
  if (pitch < width * 4) return Result::InvalidArgument;
  // A failure, a single level, or a texture with no level 1 ends here with the write's result.
  if (Result result = WriteArea(*target, area, pixels, static_cast<size_t>(pitch));
      result != Result::Ok || level != kAllLevels || !LevelOf(texture, 1)) {
    return result;
  }
  // Drops any row padding of the caller's pixels so that HalveArea can index rows `width` pixels
  // apart.
  std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch), static_cast<size_t>(width) * 4);
  }
  Rect levelArea = area;
  // For area {10, 6, 110, 56}, level 1 gets 50 x 25 pixels at {5, 3, 55, 28}. The loop returns Ok
  // at the chain's end or once the halved area no longer lies inside the level, leaving any
  // smaller levels untouched.
  for (int32_t n = 1;; ++n) {
    target = LevelOf(texture, n);
    if (!target) return Result::Ok;
    const int32_t newWidth = std::max(1, width / 2);
    const int32_t newHeight = std::max(1, height / 2);
    argb = HalveArea(argb, width, height, newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    // The corner halves rounding down, while the size comes from the halved pixel count rather
    // than from right / 2, so the area matches the vector exactly.
    levelArea = Rect{levelArea.left / 2, levelArea.top / 2, levelArea.left / 2 + width, levelArea.top / 2 + height};
    if (!Inside(levelArea, *target)) return Result::Ok;
    if (Result result = WriteArea(*target, levelArea, argb); result != Result::Ok) return result;
  }
}

}  // namespace sys::gfx
