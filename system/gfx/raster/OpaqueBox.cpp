#include "system/gfx/raster/OpaqueBox.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "system/gfx/raster/RasterViews.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sys::gfx {
namespace {

// Whether any of `count` texels has alpha once `alphaOr` is or-ed in: the
// texels or-ed together, sixteen at a time where the processor has SSE2,
// then two at a time.
bool AnyShows(const uint32_t* texels, int32_t count, uint32_t alphaOr) {
  uint64_t any = alphaOr;
  int32_t x = 0;
#if defined(__SSE2__)
  __m128i wide = _mm_setzero_si128();
  for (; x + 16 <= count; x += 16) {
    const auto* at = reinterpret_cast<const __m128i*>(texels + x);
    wide = _mm_or_si128(wide, _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                           _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3))));
  }
  const __m128i alphas = _mm_srli_epi32(wide, 24);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_setzero_si128())) != 0xFFFF) return true;
#endif
  for (; x + 4 <= count; x += 4) {
    uint64_t first, second;
    std::memcpy(&first, texels + x, sizeof first);
    std::memcpy(&second, texels + x + 2, sizeof second);
    any |= first | second;
  }
  for (; x < count; ++x) any |= texels[x];
  return ((any | any >> 32) & 0xFF000000u) != 0;
}

bool Shows(uint32_t texel, uint32_t alphaOr) { return ((texel | alphaOr) >> 24) != 0; }

// The first texel of the row's `width` that shows, `width` when none does:
// sixteen at a time past those that do not.
int32_t FirstShowing(const uint32_t* row, int32_t width, uint32_t alphaOr) {
  constexpr int32_t kRun = 16;
  int32_t x = 0;
  while (x + kRun <= width && !AnyShows(row + x, kRun, alphaOr)) x += kRun;
  while (x < width && !Shows(row[x], alphaOr)) ++x;
  return x;
}

// The last texel of the row's `width` that shows, -1 when none does.
int32_t LastShowing(const uint32_t* row, int32_t width, uint32_t alphaOr) {
  constexpr int32_t kRun = 16;
  int32_t end = width;
  while (end >= kRun && !AnyShows(row + end - kRun, kRun, alphaOr)) end -= kRun;
  while (end > 0 && !Shows(row[end - 1], alphaOr)) --end;
  return end - 1;
}

}  // namespace

OpaqueBox FindOpaqueBox(const uint32_t* texels, int32_t stride, int32_t width, int32_t height, uint32_t alphaOr) {
  OpaqueBox box;
  // Every texel shows: nothing needs reading, which would also bring in
  // the pages of rows that only pad the picture.
  if ((alphaOr >> 24) != 0) {
    if (width > 0 && height > 0) {
      box.left = 0, box.top = 0, box.right = width - 1, box.bottom = height - 1;
      box.sumLow = 0, box.sumHigh = width + height - 2;
      box.differenceLow = 1 - height, box.differenceHigh = width - 1;
    }
    return box;
  }
  auto row = [&](int32_t y) { return texels + static_cast<intptr_t>(y) * stride; };
  int32_t top = 0, bottom = height - 1;
  while (top < height && !AnyShows(row(top), width, alphaOr)) ++top;
  if (top == height) return box;
  while (!AnyShows(row(bottom), width, alphaOr)) --bottom;
  // Each row's first and last texel that show give the sides and the
  // diagonals; a row is read only up to them.
  box.left = width, box.right = -1;
  box.sumLow = box.differenceLow = std::numeric_limits<int32_t>::max();
  box.sumHigh = box.differenceHigh = std::numeric_limits<int32_t>::min();
  for (int32_t y = top; y <= bottom; ++y) {
    const uint32_t* at = row(y);
    const int32_t first = FirstShowing(at, width, alphaOr);
    if (first == width) continue;
    const int32_t last = LastShowing(at, width, alphaOr);
    box.left = std::min(box.left, first), box.right = std::max(box.right, last);
    box.sumLow = std::min(box.sumLow, first + y), box.sumHigh = std::max(box.sumHigh, last + y);
    box.differenceLow = std::min(box.differenceLow, first - y);
    box.differenceHigh = std::max(box.differenceHigh, last - y);
  }
  box.top = top, box.bottom = bottom;
  return box;
}

OpaqueBox Moved(const OpaqueBox& box, int32_t dx, int32_t dy) {
  OpaqueBox moved = box;
  moved.left += dx, moved.right += dx;
  moved.top += dy, moved.bottom += dy;
  moved.sumLow += dx + dy, moved.sumHigh += dx + dy;
  moved.differenceLow += dx - dy, moved.differenceHigh += dx - dy;
  return moved;
}

bool FindLevelOpaqueBox(const TextureLevel& level, OpaqueBox& box) {
  if (BytesPerPixel(level.format) != 4 || level.pitch % 4 != 0) return false;
  const uint32_t alphaOr = level.format == PixelLayout::X8R8G8B8 ? 0xFF000000u : 0u;
  box = FindOpaqueBox(reinterpret_cast<const uint32_t*>(level.pixels), level.pitch / 4, level.width, level.height,
                      alphaOr);
  return true;
}

}  // namespace sys::gfx
