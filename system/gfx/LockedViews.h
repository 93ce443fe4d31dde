#pragma once

#include "system/gfx/PixelFormat.h"
#include "system/gfx/SurfaceDesc.h"
#include "system/gfx/raster/RasterViews.h"

namespace sys::gfx {

// The rasterizer's views of locked pixels: a target to draw into, a depth
// buffer, a texture level to sample (what is known of its alpha left unknown).
inline ColourView ColourViewOf(const LockedPixels& pixels) {
  return {pixels.bits, pixels.pitch, pixels.width, pixels.height, LayoutOf(pixels.format)};
}

inline DepthView DepthViewOf(const LockedPixels& pixels) {
  return {pixels.bits, pixels.pitch, pixels.width, pixels.height};
}

inline TextureLevel TextureLevelOf(const LockedPixels& pixels) {
  TextureLevel level;
  level.pixels = pixels.bits;
  level.pitch = pixels.pitch;
  level.width = pixels.width;
  level.height = pixels.height;
  level.format = LayoutOf(pixels.format);
  return level;
}

}  // namespace sys::gfx
