#pragma once

#include <cstdint>

namespace sys::gfx {

// The smallest box of a picture's texels, inclusive, outside which every
// alpha is 0; empty (right < left) when every alpha is 0. Its corners are
// cut off along the diagonals too: every texel (x, y) with alpha has x + y
// within [sumLow, sumHigh] and x - y within [differenceLow, differenceHigh],
// each the least and the greatest such texel has, as a round picture's
// eight-sided outline.
struct OpaqueBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = -1;
  int32_t bottom = -1;
  int32_t sumLow = 0;
  int32_t sumHigh = -1;
  int32_t differenceLow = 0;
  int32_t differenceHigh = -1;

  bool IsEmpty() const { return right < left; }
};

// The box of `width` x `height` 32-bit texels, rows `stride` texels apart,
// each with `alphaOr` or-ed in first.
OpaqueBox FindOpaqueBox(const uint32_t* texels, int32_t stride, int32_t width, int32_t height, uint32_t alphaOr);

// The box of the same texels moved `dx` to the right and `dy` down.
OpaqueBox Moved(const OpaqueBox& box, int32_t dx, int32_t dy);

struct TextureLevel;
// The box of a level of 32-bit texels, those without alpha read as opaque,
// as the fast paths read them; false for a level of other texels.
bool FindLevelOpaqueBox(const TextureLevel& level, OpaqueBox& box);

}  // namespace sys::gfx
