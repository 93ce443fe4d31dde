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

// The rows of an upright box, one after another from the first span's row:
// each row's span is the first one with its own bases of s and t. A box is
// handed over at most kBoxRows rows at a time.
constexpr int32_t kBoxRows = 64;
struct BoxRows {
  Span first;
  int32_t rows = 0;
  const float* s = nullptr;  // a base for each row
  const float* t = nullptr;
};

// The rows of a shape that is not an upright box, drawn with nothing but
// texel coordinates to interpolate: each row's span is the first one with
// its own place, length and bases of s and t. A shape is handed over at
// most kBoxRows rows at a time. Left unset when made: a shape's rows are
// filled one by one as they are worked out, and a batch of them set to
// zero first would cost as much as working them out.
struct ShapeRow {
  int32_t x;
  int32_t y;
  int32_t count;
  float s;
  float t;
};
struct ShapeRows {
  Span first;
  const ShapeRow* rows = nullptr;
  int32_t count = 0;
};

// Makes `span`, a shape's first one, the span of `row`.
inline void PlaceRow(const ShapeRow& row, Span& span) {
  span.x = row.x, span.y = row.y, span.count = row.count;
  span.s.base = row.s, span.t.base = row.t;
}

// The rows of two triangles that share a side and cover no pixel twice,
// drawn in one pass with nothing but texel coordinates to interpolate: on
// each row the left one's pixels [x, split) and the right one's [split,
// end), either part possibly empty. Each part's span is its triangle's
// first one with the part's place, length and bases of s and t. A pair is
// handed over at most kBoxRows rows at a time.
struct PairRow {
  int32_t y;
  int32_t x;
  int32_t split;
  int32_t end;
  float sLeft;
  float tLeft;
  float sRight;
  float tRight;
};
// Makes `left` and `right`, a pair's first spans, the parts of `row`.
inline void PlacePair(const PairRow& row, Span& left, Span& right) {
  left.x = row.x, left.y = row.y, left.count = row.split - row.x;
  left.s.base = row.sLeft, left.t.base = row.tLeft;
  right.x = row.split, right.y = row.y, right.count = row.end - row.split;
  right.s.base = row.sRight, right.t.base = row.tRight;
}
struct PairRows {
  Span left;
  Span right;
  const PairRow* rows = nullptr;
  int32_t count = 0;
};

// What a box's fast path needs of one row: where it writes, and what it
// reads (one to one: its first texel; row bilinear: its two texture rows and
// the weight between them).
struct FastRow {
  uint32_t* target = nullptr;
  const uint32_t* run = nullptr;
  const uint32_t* row0 = nullptr;
  const uint32_t* row1 = nullptr;
  int32_t weightV = 0;
};

// Rows of a box that one fast path draws: the first row's fast span (its
// target and texture rows those of no row in particular) and each row's own.
struct FastBox {
  FastSpan span;
  const FastRow* rows = nullptr;
  int32_t count = 0;
};

// Rows of a shape that the bilinear path draws: the first row's fast span
// (its target, length and bases those of no row in particular), each row's
// own, and the target they are on.
struct FastShape {
  FastSpan span;
  const ShapeRow* rows = nullptr;
  int32_t count = 0;
  ColourView target;
};

// Rows of a pair that the row bilinear path draws: each triangle's first
// fast span (its target, length and bases those of no row in particular),
// the rows, each part's texture rows, and the target they are on.
struct FastPair {
  FastSpan left;
  FastSpan right;
  const PairRow* rows = nullptr;
  const FastRow* leftRows = nullptr;
  const FastRow* rightRows = nullptr;
  int32_t count = 0;
  ColourView target;
};

// Draws the box's rows by the fast path that its first row takes, chosen
// once for the box; rows that path cannot draw, and every row when no path
// takes the box, go to `shader` one by one.
// DrawBoxSimd takes the AVX2 paths where the processor has them. Without
// SSE2 all of them draw as ShadeBoxRows does.
using BoxShader = void (*)(const DrawSetup& setup, const BoxRows& box, SpanShader shader);
void DrawBoxSse2(const DrawSetup& setup, const BoxRows& box, SpanShader shader);
void DrawBoxAvx2(const DrawSetup& setup, const BoxRows& box, SpanShader shader);
void DrawBoxSimd(const DrawSetup& setup, const BoxRows& box, SpanShader shader);
// Each row of the box through `shader`.
void ShadeBoxRows(const DrawSetup& setup, const BoxRows& box, SpanShader shader);

// Draws the shape's rows in one go where the bilinear path takes its first
// row (and so every row: they differ in their place and bases alone); else
// each row goes to `shader`. DrawShapeSimd takes the AVX2 path where the
// processor has it. Without SSE2 all of them draw as ShadeShapeRows does.
using ShapeShader = void (*)(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader);
void DrawShapeSse2(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader);
void DrawShapeAvx2(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader);
void DrawShapeSimd(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader);
// Each row of the shape through `shader`.
void ShadeShapeRows(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader);

// Draws the pair's rows in one go where the row bilinear path takes both
// triangles' first rows (and so every row), the group of pixels across the
// shared side taking each pixel from its own triangle; else each part of
// each row goes to `shader`. DrawPairSimd takes the AVX2
// paths where the processor has them. Without SSE2 all of them draw as
// ShadePairRows does.
using PairShader = void (*)(const DrawSetup& setup, const PairRows& pair, SpanShader shader);
void DrawPairSse2(const DrawSetup& setup, const PairRows& pair, SpanShader shader);
void DrawPairAvx2(const DrawSetup& setup, const PairRows& pair, SpanShader shader);
void DrawPairSimd(const DrawSetup& setup, const PairRows& pair, SpanShader shader);
// Each part of each row of the pair through `shader`.
void ShadePairRows(const DrawSetup& setup, const PairRows& pair, SpanShader shader);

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
void CopyBox(const FastBox& box);
void DrawOneToOneBox(const FastBox& box);
void DrawRowBilinearBox(const FastBox& box);
void DrawBilinearShape(const FastShape& shape);
void DrawRowBilinearPair(const FastPair& pair);
}  // namespace avx2

}  // namespace sys::gfx
