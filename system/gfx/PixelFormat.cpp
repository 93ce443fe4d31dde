/*
 * Builds the pixel formats of the known layouts and converts single pixels between a format and
 * 32-bit 0xAARRGGBB. Each channel's place comes from its mask through ShapeOf. NarrowInto keeps a
 * channel's high bits on the way in, and WidenChannel repeats them on the way out. LayoutOf
 * compares a format with each one MakePixelFormat builds, so every field must match exactly.
 * ReadPixel and WritePixel move values by bytes, little-endian.
 */
#include "system/gfx/PixelFormat.h"

#include <bit>
#include <cstring>

namespace sys::gfx {
namespace {

// A non-zero alpha mask also sets the alpha flag, since HasAlpha needs both.
PixelFormat Rgb(uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 0) {
  PixelFormat format;
  format.flags = alpha ? kPixelRgb | kPixelAlpha : static_cast<uint32_t>(kPixelRgb);
  format.bitCount = bitCount;
  format.redMask = red;
  format.greenMask = green;
  format.blueMask = blue;
  format.alphaMask = alpha;
  return format;
}

// The top `shape.bits` bits of an 8-bit channel, moved into place.
uint32_t NarrowInto(uint32_t channel8, ChannelShape shape) {
  if (shape.bits == 0) return 0;
  // A channel of more than 8 bits gets the 8 as its high bits, with zeros below.
  if (shape.bits >= 8) return channel8 << (shape.shift + shape.bits - 8);
  // R5G6B5 red (shift 11, 5 bits): 0xFF >> 3 = 0x1F, moved to 0xF800.
  return (channel8 >> (8 - shape.bits)) << shape.shift;
}

uint32_t WidenFrom(uint32_t pixel, ChannelShape shape, uint32_t mask) {
  if (shape.bits == 0) return 0;
  return WidenChannel((pixel & mask) >> shape.shift, shape.bits);
}

// The layouts LayoutOf tries, in order; Unknown is left out so it never matches.
constexpr PixelLayout kKnownLayouts[] = {
    PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8, PixelLayout::R5G6B5,   PixelLayout::X1R5G5B5,
    PixelLayout::A4R4G4B4, PixelLayout::A1R5G5B5, PixelLayout::Palette8, PixelLayout::Depth16,
};

}  // namespace

PixelFormat MakePixelFormat(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::X8R8G8B8: return Rgb(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
    case PixelLayout::A8R8G8B8: return Rgb(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    case PixelLayout::R5G6B5: return Rgb(16, 0xF800, 0x07E0, 0x001F);
    case PixelLayout::X1R5G5B5: return Rgb(16, 0x7C00, 0x03E0, 0x001F);
    case PixelLayout::A4R4G4B4: return Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case PixelLayout::A1R5G5B5: return Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
    case PixelLayout::Palette8: {
      PixelFormat format;
      // Palette8 carries the RGB flag but no masks, so conversions stop at their palette check.
      format.flags = kPixelRgb | kPixelPaletteIndexed8;
      format.bitCount = 8;
      return format;
    }
    case PixelLayout::Depth16: {
      PixelFormat format;
      format.flags = kPixelDepth;
      format.bitCount = 16;
      format.depthMask = 0xFFFF;
      return format;
    }
    case PixelLayout::Unknown: break;
  }
  // Unknown and any value outside the enum give a default format.
  return PixelFormat{};
}

PixelLayout LayoutOf(const PixelFormat& format) {
  for (PixelLayout layout : kKnownLayouts) {
    if (MakePixelFormat(layout) == format) return layout;
  }
  return PixelLayout::Unknown;
}

ChannelShape ShapeOf(uint32_t mask) {
  if (mask == 0) return {};
  // Takes the mask's bits to be contiguous: 0x07E0 gives shift 5 and 6 bits.
  return {static_cast<uint32_t>(std::countr_zero(mask)), static_cast<uint32_t>(std::popcount(mask))};
}

uint32_t WidenChannel(uint32_t value, uint32_t bits) {
  if (bits == 0) return 0;
  if (bits >= 8) return value >> (bits - 8);
  uint32_t wide = 0;
  // Copies of the value are laid down from the top. 4-bit 0xA gives 0xA0 | 0x0A = 0xAA. 6-bit 0x21
  // gives 0x84, then 0x21 >> 4 = 0x02, so 0x86.
  for (int filled = 0; filled < 8; filled += static_cast<int>(bits)) {
    int shift = 8 - filled - static_cast<int>(bits);
    wide |= shift >= 0 ? value << shift : value >> -shift;
  }
  return wide & 0xFF;
}

FormatShapes ShapesOf(const PixelFormat& format) {
  return {ShapeOf(format.redMask), ShapeOf(format.greenMask), ShapeOf(format.blueMask), ShapeOf(format.alphaMask)};
}

uint32_t PixelFromArgb(const PixelFormat& format, uint32_t argb) { return PixelFromArgb(format, ShapesOf(format), argb); }

uint32_t PixelFromArgb(const PixelFormat& format, const FormatShapes& shapes, uint32_t argb) {
  if (!(format.flags & kPixelRgb) || format.IsPaletteIndexed()) return 0;
  uint32_t pixel = NarrowInto((argb >> 16) & 0xFF, shapes.red) | NarrowInto((argb >> 8) & 0xFF, shapes.green) |
                   NarrowInto(argb & 0xFF, shapes.blue);
  if (format.HasAlpha()) pixel |= NarrowInto(argb >> 24, shapes.alpha);
  return pixel;
}

uint32_t ArgbFromPixel(const PixelFormat& format, uint32_t pixel) {
  if (!(format.flags & kPixelRgb) || format.IsPaletteIndexed()) return 0;
  // Shapes are worked out on each call, so Screen keeps a table for 16-bit formats rather than
  // paying this per pixel.
  uint32_t alpha = format.HasAlpha() ? WidenFrom(pixel, ShapeOf(format.alphaMask), format.alphaMask) : 0xFF;
  return (alpha << 24) | (WidenFrom(pixel, ShapeOf(format.redMask), format.redMask) << 16) |
         (WidenFrom(pixel, ShapeOf(format.greenMask), format.greenMask) << 8) |
         WidenFrom(pixel, ShapeOf(format.blueMask), format.blueMask);
}

uint32_t ReadPixel(const uint8_t* at, uint32_t bytesPerPixel) {
  uint32_t value = 0;
  // Byte by byte, so the result depends neither on the host's byte order nor on alignment.
  for (uint32_t i = 0; i < bytesPerPixel; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
  return value;
}

void WritePixel(uint8_t* at, uint32_t bytesPerPixel, uint32_t value) {
  for (uint32_t i = 0; i < bytesPerPixel; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void CopyMaskedRow(const uint8_t* from, uint8_t* to, int32_t count, uint32_t keep, uint32_t set) {
  for (int32_t x = 0; x < count; ++x) {
    uint32_t pixel;
    // memcpy reads a 4-byte pixel at any alignment. keep 0x00FFFFFF with set 0xFF000000 turns
    // X8R8G8B8 into opaque A8R8G8B8.
    std::memcpy(&pixel, from + static_cast<size_t>(x) * 4, 4);
    pixel = (pixel & keep) | set;
    std::memcpy(to + static_cast<size_t>(x) * 4, &pixel, 4);
  }
}

}  // namespace sys::gfx
