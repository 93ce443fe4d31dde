#pragma once

// The shader's fast paths, chosen the way pixman chooses its own: what a
// span needs (how texels reach its pixels, how they are written) keys a
// short table tried in order, and the general path draws whatever no entry
// takes. Each path gives the bytes of the plain shader.
#include <cstdint>

#include "system/gfx/raster/Span.h"

namespace sys::gfx {

enum class Sampling : uint8_t {
  None,         // the general path's
  OneToOne,     // a texel a pixel along a texture row, exactly on texels
  RowBilinear,  // bilinear with t the same along the span: one pair of texture rows
  Bilinear,     // bilinear along any affine walk
};

// A span as a fast path draws it: everything scalar worked out, so that the
// paths do vector work only.
struct FastSpan {
  Sampling sampling = Sampling::None;
  const FastDraw* draw = nullptr;
  // The texel unchanged lands on the target: the stage passes it as it is,
  // and it is written over whatever lies there, opaque or unblended, with
  // no alpha test that it could fail.
  bool copies = false;
  uint32_t* target = nullptr;
  int32_t count = 0;
  // Texel coordinates s and t of the span's pixels, before the filter's offset.
  Interpolant s;
  Interpolant t;
  // One to one: the span's first texel.
  const uint32_t* run = nullptr;
  // Row bilinear: the two rows and the weight between them.
  const uint32_t* row0 = nullptr;
  const uint32_t* row1 = nullptr;
  int32_t weightV = 0;
};

// The fast span for a span of `setup`, its sampling None when no path takes
// it. Fills the setup's fast draw on its first span.
FastSpan FastSpanOf(const DrawSetup& setup, const Span& span);

// Draws the span by the first fast path that takes it; false when none
// does. The SSE2 paths, four pixels at a time, and the AVX2 paths, eight at
// a time, only where the processor has AVX2 (HasAvx2Paths).
bool DrawFastSpanSse2(const DrawSetup& setup, const Span& span);
bool DrawFastSpanAvx2(const DrawSetup& setup, const Span& span);
bool HasAvx2Paths();

// The AVX2 paths' kernels, in a file compiled for AVX2.
namespace avx2 {
void CopyRun(const FastSpan& span);
void DrawOneToOne(const FastSpan& span);
void DrawRowBilinear(const FastSpan& span);
void DrawBilinear(const FastSpan& span);
}  // namespace avx2

}  // namespace sys::gfx
