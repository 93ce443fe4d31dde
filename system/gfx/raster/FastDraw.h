#pragma once

#include <cstdint>

#include "system/gfx/raster/OpaqueBox.h"

namespace sys::gfx {

// How a fast path writes its pixels.
enum class Writing : uint8_t {
  None,     // the general path's
  Replace,  // no blending
  Over,     // source alpha over inverse source alpha
  Add,      // source alpha plus the destination
  Sum,      // the source plus the destination
};

// What the SIMD shader's fast paths work out once for a primitive, on its
// first span: its states and the texture level its spans sample (the same
// for all of them without perspective). Textures and the target have
// 32-bit pixels.
struct FastDraw {
  bool known = false;  // worked out for this primitive
  Writing writing = Writing::None;
  // The stage: (Modulate(texel, scale) & fromTexel) | fixed.
  uint32_t scale = 0xFFFFFFFF;
  uint32_t fromTexel = 0;
  uint32_t fixed = 0;
  uint32_t written = 0;     // the bits the target keeps
  int32_t alphaAbove = -1;  // the alpha test passes alpha above this
  // Texels of alpha 0 leave the target as it is: the stage's alpha is the
  // texel's times a constant, and alpha 0 fails the test or blends to the
  // destination.
  bool clearLeaves = false;
  // The level below is read; its pixels, row stride in pixels, size, and
  // addressing by a mask (wrap on a power-of-two side) or by clamping (-1).
  const void* level = nullptr;
  bool levelFits = false;  // 32-bit texels the paths can read
  uint32_t alphaOr = 0;    // 0xFF000000 for texels without alpha
  const uint32_t* texels = nullptr;
  int32_t stride = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool bilinearFits = false;  // addressing the paths can do
  int32_t wrapMaskU = -1;
  int32_t wrapMaskV = -1;
  // Where the level's alpha is not 0, for the bilinear path to leave out
  // the pixels that read only texels outside it; the level's own when it
  // has one, else worked out on the first span that clearLeaves.
  bool opaqueKnown = false;
  OpaqueBox opaque;
};

}  // namespace sys::gfx
