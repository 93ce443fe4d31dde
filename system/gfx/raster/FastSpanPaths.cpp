#include "system/gfx/raster/FastSpanPaths.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "system/gfx/raster/PixelMath.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "system/gfx/raster/FastSpanKernels.h"
#include "system/gfx/raster/Sse2Lanes.h"

namespace sys::gfx {
namespace {

// ---- what a span needs -------------------------------------------------------

Writing WritingOf(const RenderStates& states) {
  if (!states.blendEnable) return Writing::Replace;
  if (states.sourceBlend == BlendFactor::One && states.destinationBlend == BlendFactor::One) return Writing::Sum;
  if (states.sourceBlend != BlendFactor::SourceAlpha) return Writing::None;
  if (states.destinationBlend == BlendFactor::InverseSourceAlpha) return Writing::Over;
  return states.destinationBlend == BlendFactor::One ? Writing::Add : Writing::None;
}

// The mask that wraps a side of `size`, -1 for clamping; false when the
// mode needs the general path's addressing.
bool AddressMask(TextureAddress mode, int32_t size, int32_t& mask) {
  mask = -1;
  if (mode == TextureAddress::Clamp) return true;
  if (mode != TextureAddress::Wrap || (size & (size - 1)) != 0) return false;
  mask = size - 1;
  return true;
}

// The states' part of the fast draw; its writing None when no path takes
// the primitive.
void PrepareDraw(const DrawSetup& setup, FastDraw& draw) {
  draw.known = true;
  const RenderStates& states = *setup.states;
  if (!setup.textured || setup.perspective || setup.depthTest || setup.specularAdd || setup.diffuseVaries ||
      BytesPerPixel(setup.target.format) != 4) {
    return;
  }
  const pixel::TexelPlan plan = pixel::PlanTexelStage(states.stage, setup.diffuse, states.textureFactor);
  if (!plan.valid) return;
  draw.writing = WritingOf(states);
  draw.scale = plan.scale;
  draw.fromTexel = plan.fromTexel;
  draw.fixed = plan.fixed;
  draw.written = setup.target.format == PixelLayout::X8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
  if (states.alphaTestEnable && states.alphaFunction == AlphaCompare::GreaterEqual) {
    draw.alphaAbove = static_cast<int32_t>(states.alphaReference) - 1;
  }
  const bool blendsToDestination =
      (draw.writing == Writing::Over || draw.writing == Writing::Add) && draw.written == 0xFFFFFFFFu;
  draw.clearLeaves = (draw.fromTexel & 0xFF000000u) == 0xFF000000u && (draw.alphaAbove >= 0 || blendsToDestination);
  // A pixel whose alpha is 0 blends to the destination: a test that drops
  // just those changes nothing.
  if (draw.alphaAbove == 0 && blendsToDestination) draw.alphaAbove = -1;
}

// The level's part of the fast draw.
void PrepareLevel(const DrawSetup& setup, const TextureLevel& level, FastDraw& draw) {
  draw.level = &level;
  draw.levelFits = BytesPerPixel(level.format) == 4 && level.pitch % 4 == 0;
  draw.alphaOr = level.format == PixelLayout::X8R8G8B8 ? 0xFF000000u : 0u;
  draw.texels = reinterpret_cast<const uint32_t*>(level.pixels);
  draw.stride = level.pitch / 4;
  draw.width = level.width;
  draw.height = level.height;
  const TextureStage& stage = setup.states->stage;
  draw.bilinearFits = AddressMask(stage.addressU, level.width, draw.wrapMaskU) &&
                      AddressMask(stage.addressV, level.height, draw.wrapMaskV);
  // The box leaves pixels out only where texels of alpha 0 leave the target
  // as it is.
  draw.opaqueKnown = level.opaqueKnown && draw.clearLeaves;
  draw.opaque = level.opaque;
}

// Whether a float of at most 2^24 in size is whole, and its floor.
bool IsWhole(float v) { return static_cast<float>(static_cast<int32_t>(v)) == v; }
int32_t FloorOf(float v) {
  const auto truncated = static_cast<int32_t>(v);
  return static_cast<float>(truncated) > v ? truncated - 1 : truncated;
}

// A texel a pixel along one row with nothing to filter: the span starts on a
// texel (or, linear, on a texel's centre, its weights all 0) and stays
// within the texture. Then s + i is exact for every pixel. The first texel's
// column and row.
bool IsOneToOne(const Span& span, int32_t& column, int32_t& row) {
  if (span.s.step != 1.0f || span.t.step != 0.0f || !(std::abs(span.s.base) <= 8192.0f) || span.count > 8192 ||
      !IsWhole(span.s.base * 256.0f) || !(std::abs(span.t.base) <= 8192.0f)) {
    return false;
  }
  float s = span.s.base, t = span.t.base;
  if (span.filter == TextureFilter::Linear) {
    s -= 0.5f, t -= 0.5f;
    if (!IsWhole(s) || !IsWhole(t)) return false;
  }
  column = FloorOf(s), row = FloorOf(t);
  return column >= 0 && column + span.count <= span.level->width && row >= 0 && row < span.level->height;
}

// Row bilinear's two texture rows and the weight between them for a span
// whose t is the same at every pixel: the plain shader's steps, once, its
// rows addressed as the fast draw addresses them (as pixel::Address does for
// the modes the paths take).
void RowPair(const FastDraw& draw, const Span& span, const uint32_t*& row0, const uint32_t*& row1,
             int32_t& weightV) {
  const float t = pixel::LimitCoordinate(span.t.base - 0.5f);
  const float whole = std::floor(t);
  const auto j = static_cast<int32_t>(whole);
  weightV = static_cast<int32_t>((t - whole) * pixel::kWeightScale);
  auto address = [&](int32_t row) {
    return draw.wrapMaskV >= 0 ? row & draw.wrapMaskV : std::clamp(row, 0, draw.height - 1);
  };
  row0 = draw.texels + static_cast<intptr_t>(address(j)) * draw.stride;
  row1 = draw.texels + static_cast<intptr_t>(address(j + 1)) * draw.stride;
}

bool Sample(const Span& span, FastSpan& fast) {
  const FastDraw& draw = *fast.draw;
  if (int32_t column, row; IsOneToOne(span, column, row)) {
    fast.sampling = Sampling::OneToOne;
    fast.run = draw.texels + static_cast<intptr_t>(row) * draw.stride + column;
    const bool asItIs = draw.scale == 0xFFFFFFFFu && draw.fromTexel == 0xFFFFFFFFu && draw.fixed == 0;
    const bool opaque = draw.alphaOr != 0;
    fast.copies = asItIs && ((draw.writing == Writing::Replace && (draw.alphaAbove < 0 || opaque)) ||
                             (draw.writing == Writing::Over && opaque));
    return true;
  }
  if (span.filter != TextureFilter::Linear || !draw.bilinearFits) return false;
  if (span.t.step != 0.0f) {
    fast.sampling = Sampling::Bilinear;
    return true;
  }
  fast.sampling = Sampling::RowBilinear;
  RowPair(draw, span, fast.row0, fast.row1, fast.weightV);
  return true;
}

// ---- SSE2, four pixels at a time -----------------------------------------------

struct Sse2 {
  using I = __m128i;
  using F = __m128;
  static constexpr int N = 4;

  static I Zero() { return _mm_setzero_si128(); }
  static I Splat(uint32_t v) { return _mm_set1_epi32(static_cast<int32_t>(v)); }
  static I Splat16(uint16_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }
  static I Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static I LoadPart(const uint32_t* at, int32_t count) { return sse2::LoadPart(at, count); }
  static void StorePart(uint32_t* at, I v, int32_t count) { sse2::StorePart(at, v, count); }
  static I LanesBelow(int32_t inside) { return _mm_cmpgt_epi32(_mm_set1_epi32(inside), _mm_setr_epi32(0, 1, 2, 3)); }
  static I And(I a, I b) { return _mm_and_si128(a, b); }
  static I Or(I a, I b) { return _mm_or_si128(a, b); }
  static I Select(I mask, I a, I b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
  static bool AllOnes(I mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
  static bool AllZero(I mask) { return _mm_movemask_epi8(mask) == 0; }
  static I AddsU8(I a, I b) { return _mm_adds_epu8(a, b); }
  static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
  static I Sub16(I a, I b) { return _mm_sub_epi16(a, b); }
  static I Mullo16(I a, I b) { return _mm_mullo_epi16(a, b); }
  static I MulhiU16(I a, I b) { return _mm_mulhi_epu16(a, b); }
  static I Srai16(I a, int n) { return _mm_srai_epi16(a, n); }
  static I Add32(I a, I b) { return _mm_add_epi32(a, b); }
  static I Sub32(I a, I b) { return _mm_sub_epi32(a, b); }
  static I Srli32(I a, int n) { return _mm_srli_epi32(a, n); }
  static I CmpEq32(I a, I b) { return _mm_cmpeq_epi32(a, b); }
  static I CmpGt32(I a, I b) { return _mm_cmpgt_epi32(a, b); }
  static I Min32(I a, I b) { return Select(_mm_cmpgt_epi32(a, b), b, a); }
  static I Max32(I a, I b) { return Select(_mm_cmpgt_epi32(a, b), a, b); }
  // The low 32 bits of each product: the even and the odd lanes apart.
  static I Mullo32(I a, I b) {
    const I even = _mm_mul_epu32(a, b);
    const I odd = _mm_mul_epu32(_mm_srli_si128(a, 4), _mm_srli_si128(b, 4));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
  }
  static I UnpackLo8(I a, I b) { return _mm_unpacklo_epi8(a, b); }
  static I UnpackHi8(I a, I b) { return _mm_unpackhi_epi8(a, b); }
  static I UnpackLo16(I a, I b) { return _mm_unpacklo_epi16(a, b); }
  static I UnpackLo32(I a, I b) { return _mm_unpacklo_epi32(a, b); }
  static I UnpackHi32(I a, I b) { return _mm_unpackhi_epi32(a, b); }
  static I PackUs16(I a, I b) { return _mm_packus_epi16(a, b); }
  static I PackS32(I a, I b) { return _mm_packs_epi32(a, b); }
  static I ShuffleLo16(I a, int) { return _mm_shufflelo_epi16(a, 0xFF); }
  static I ShuffleHi16(I a, int) { return _mm_shufflehi_epi16(a, 0xFF); }
  static I Gather(const uint32_t* base, I index) {
    alignas(16) int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    return _mm_setr_epi32(static_cast<int32_t>(base[at[0]]), static_cast<int32_t>(base[at[1]]),
                          static_cast<int32_t>(base[at[2]]), static_cast<int32_t>(base[at[3]]));
  }

  // The eight bytes at each index, split into their first and second texel.
  static void GatherPairs(const uint32_t* base, I index, I& first, I& second) {
    alignas(16) int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    auto pair = [&](int p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + at[p])); };
    const F low = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));
    const F high = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));
    first = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    second = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
  }

  // Without a variable shuffle the window is never used: texels are gathered.
  static bool Window(I, I, bool, int32_t, int32_t&) { return false; }
  static I FromWindow(const uint32_t* at, I offsets) { return Gather(at, offsets); }

  static F SplatF(float v) { return _mm_set1_ps(v); }
  static F Indices(float first) { return _mm_add_ps(_mm_set1_ps(first), _mm_setr_ps(0, 1, 2, 3)); }
  static F AddF(F a, F b) { return _mm_add_ps(a, b); }
  static F SubF(F a, F b) { return _mm_sub_ps(a, b); }
  static F MulF(F a, F b) { return _mm_mul_ps(a, b); }
  static F MinF(F a, F b) { return _mm_min_ps(a, b); }
  static F MaxF(F a, F b) { return _mm_max_ps(a, b); }
  static F AndF(F a, F b) { return _mm_and_ps(a, b); }
  static F CmpGtF(F a, F b) { return _mm_cmpgt_ps(a, b); }
  static I Cvtt(F v) { return _mm_cvttps_epi32(v); }
  static F CvtI(I v) { return _mm_cvtepi32_ps(v); }
  static I CastFI(F v) { return _mm_castps_si128(v); }
};

using Sse2Kernels = Kernels<Sse2>;

// ---- the table -------------------------------------------------------------------

using Kernel = void (*)(const FastSpan& span);
using BoxKernel = void (*)(const FastBox& box);

struct FastPath {
  Sampling sampling;
  bool copy;  // takes only spans that copy their texels
  Kernel sse2;
  Kernel avx2;
  // The path over a box's rows; null where each row is drawn as a span.
  BoxKernel sse2Box;
  BoxKernel avx2Box;
};

// Tried in order; the first whose keys match draws the span.
const FastPath kFastPaths[] = {
    {Sampling::OneToOne, true, Sse2Kernels::CopyRun, avx2::CopyRun, Sse2Kernels::CopyBox, avx2::CopyBox},
    {Sampling::OneToOne, false, Sse2Kernels::Draw<Sse2Kernels::OneToOne>, avx2::DrawOneToOne,
     Sse2Kernels::OneToOneBox, avx2::DrawOneToOneBox},
    {Sampling::RowBilinear, false, Sse2Kernels::Draw<Sse2Kernels::RowBilinear>, avx2::DrawRowBilinear,
     Sse2Kernels::RowBilinearBox, avx2::DrawRowBilinearBox},
    {Sampling::Bilinear, false, Sse2Kernels::DrawBilinear, avx2::DrawBilinear, nullptr,
     nullptr},
};

const FastPath* PathOf(const FastSpan& fast) {
  if (fast.sampling == Sampling::None) return nullptr;
  for (const FastPath& path : kFastPaths) {
    if (path.sampling == fast.sampling && (!path.copy || fast.copies)) return &path;
  }
  return nullptr;
}

// Spans of four pixels or fewer, as text has, fill no more than the narrow
// vector.
bool UsesWide(const FastSpan& fast, bool wide) { return wide && fast.count > 4; }

bool DrawFast(const DrawSetup& setup, const Span& span, bool wide) {
  const FastSpan fast = FastSpanOf(setup, span);
  const FastPath* path = PathOf(fast);
  if (!path) return false;
  (UsesWide(fast, wide) ? path->avx2 : path->sse2)(fast);
  return true;
}

// ---- boxes -----------------------------------------------------------------------

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// A row's part of the fast path its box's first row took; false when the
// path cannot draw the row (its texels are not where that path reads them).
bool RowOf(const DrawSetup& setup, const FastSpan& fast, const Span& span, FastRow& row) {
  const FastDraw& draw = *fast.draw;
  row.target = reinterpret_cast<uint32_t*>(setup.target.Row(span.y)) + span.x;
  if (fast.sampling == Sampling::OneToOne) {
    int32_t column, texelRow;
    if (!IsOneToOne(span, column, texelRow)) return false;
    row.run = draw.texels + static_cast<intptr_t>(texelRow) * draw.stride + column;
    return true;
  }
  // Row bilinear steps every row's columns from the first row's s.
  if (!SameBits(span.s.base, fast.s.base)) return false;
  RowPair(draw, span, row.row0, row.row1, row.weightV);
  return true;
}

// The rows of a shape that the bilinear path takes, all in one go.
void DrawBilinearShape(const FastSpan& fast, const ColourView& target, const ShapeRow* rows, int32_t count,
                       bool wide) {
  const FastShape shape{fast, rows, count, target};
  (wide ? avx2::DrawBilinearShape : Sse2Kernels::BilinearShape)(shape);
}

void DrawBox(const DrawSetup& setup, const BoxRows& box, SpanShader shader, bool wide) {
  Span span = box.first;
  const FastSpan fast = FastSpanOf(setup, span);
  const FastPath* path = PathOf(fast);
  // A box whose t steps along its rows (turned a hair off upright) is a
  // shape to the bilinear path.
  if (path && fast.sampling == Sampling::Bilinear) {
    ShapeRow rows[kBoxRows];
    for (int32_t r = 0; r < box.rows; ++r) rows[r] = {span.x, box.first.y + r, span.count, box.s[r], box.t[r]};
    DrawBilinearShape(fast, setup.target, rows, box.rows, wide);
    return;
  }
  const BoxKernel kernel = path ? (UsesWide(fast, wide) ? path->avx2Box : path->sse2Box) : nullptr;
  FastRow rows[kBoxRows];
  int32_t taken = 0;
  for (int32_t r = 0; r < box.rows; ++r) {
    span.y = box.first.y + r;
    span.s.base = box.s[r];
    span.t.base = box.t[r];
    // Rows are apart, so the order they are drawn in changes nothing.
    if (!kernel || taken == kBoxRows || !RowOf(setup, fast, span, rows[taken])) {
      shader(setup, span);
      continue;
    }
    ++taken;
  }
  if (taken > 0) kernel(FastBox{fast, rows, taken});
}

// ---- shapes ----------------------------------------------------------------------

void DrawShape(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader, bool wide) {
  Span span = shape.first;
  PlaceRow(shape.rows[0], span);
  if (const FastSpan fast = FastSpanOf(setup, span); fast.sampling == Sampling::Bilinear && PathOf(fast)) {
    DrawBilinearShape(fast, setup.target, shape.rows, shape.count, wide);
    return;
  }
  ShadeShapeRows(setup, shape, shader);
}

// ---- pairs -----------------------------------------------------------------------

// Row bilinear without a row that is one to one: s does not step a texel a
// pixel.
bool RowBilinearThroughout(const FastSpan& fast) {
  return fast.sampling == Sampling::RowBilinear && fast.s.step != 1.0f;
}

void DrawRowBilinearPair(const DrawSetup& setup, const FastSpan& left, const FastSpan& right, const PairRows& pair,
                         bool wide) {
  const FastDraw& draw = *left.draw;
  FastRow leftRows[kBoxRows], rightRows[kBoxRows];
  Span part;
  for (int32_t r = 0; r < pair.count; ++r) {
    part.t.base = pair.rows[r].tLeft;
    RowPair(draw, part, leftRows[r].row0, leftRows[r].row1, leftRows[r].weightV);
    part.t.base = pair.rows[r].tRight;
    RowPair(draw, part, rightRows[r].row0, rightRows[r].row1, rightRows[r].weightV);
  }
  const FastPair fast{left, right, pair.rows, leftRows, rightRows, pair.count, setup.target};
  (wide ? avx2::DrawRowBilinearPair : Sse2Kernels::RowBilinearPair)(fast);
}

void DrawPair(const DrawSetup& setup, const PairRows& pair, SpanShader shader, bool wide) {
  Span left = pair.left, right = pair.right;
  PlacePair(pair.rows[0], left, right);
  // Both triangles read one level: their fast spans share the setup's fast draw.
  const FastSpan fastLeft = FastSpanOf(setup, left);
  const FastSpan fastRight = FastSpanOf(setup, right);
  if (RowBilinearThroughout(fastLeft) && RowBilinearThroughout(fastRight)) {
    DrawRowBilinearPair(setup, fastLeft, fastRight, pair, wide);
    return;
  }
  ShadePairRows(setup, pair, shader);
}

}  // namespace

FastSpan FastSpanOf(const DrawSetup& setup, const Span& span) {
  FastSpan fast;
  FastDraw& draw = setup.fast;
  if (!draw.known) PrepareDraw(setup, draw);
  if (draw.writing == Writing::None) return fast;
  if (draw.level != span.level) PrepareLevel(setup, *span.level, draw);
  if (!draw.levelFits) return fast;
  fast.draw = &draw;
  fast.target = reinterpret_cast<uint32_t*>(setup.target.Row(span.y)) + span.x;
  fast.count = span.count;
  fast.s = span.s;
  fast.t = span.t;
  if (!Sample(span, fast)) fast.sampling = Sampling::None;
  if (fast.sampling == Sampling::Bilinear && draw.clearLeaves && !draw.opaqueKnown) {
    draw.opaque = FindOpaqueBox(draw.texels, draw.stride, draw.width, draw.height, draw.alphaOr);
    draw.opaqueKnown = true;
  }
  return fast;
}

bool DrawFastSpanSse2(const DrawSetup& setup, const Span& span) { return DrawFast(setup, span, false); }

bool DrawFastSpanAvx2(const DrawSetup& setup, const Span& span) { return DrawFast(setup, span, HasAvx2Paths()); }

void DrawBoxSse2(const DrawSetup& setup, const BoxRows& box, SpanShader shader) {
  DrawBox(setup, box, shader, false);
}

void DrawBoxAvx2(const DrawSetup& setup, const BoxRows& box, SpanShader shader) {
  DrawBox(setup, box, shader, HasAvx2Paths());
}

void DrawBoxSimd(const DrawSetup& setup, const BoxRows& box, SpanShader shader) {
  DrawBox(setup, box, shader, HasAvx2Paths());
}

void DrawShapeSse2(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader) {
  DrawShape(setup, shape, shader, false);
}

void DrawShapeAvx2(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader) {
  DrawShape(setup, shape, shader, HasAvx2Paths());
}

void DrawShapeSimd(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader) {
  DrawShape(setup, shape, shader, HasAvx2Paths());
}

void DrawPairSse2(const DrawSetup& setup, const PairRows& pair, SpanShader shader) {
  DrawPair(setup, pair, shader, false);
}

void DrawPairAvx2(const DrawSetup& setup, const PairRows& pair, SpanShader shader) {
  DrawPair(setup, pair, shader, HasAvx2Paths());
}

void DrawPairSimd(const DrawSetup& setup, const PairRows& pair, SpanShader shader) {
  DrawPair(setup, pair, shader, HasAvx2Paths());
}

bool HasAvx2Paths() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace sys::gfx

#else

namespace sys::gfx {

FastSpan FastSpanOf(const DrawSetup&, const Span&) { return {}; }
bool DrawFastSpanSse2(const DrawSetup&, const Span&) { return false; }
bool DrawFastSpanAvx2(const DrawSetup&, const Span&) { return false; }
void DrawBoxSse2(const DrawSetup& setup, const BoxRows& box, SpanShader shader) { ShadeBoxRows(setup, box, shader); }
void DrawBoxAvx2(const DrawSetup& setup, const BoxRows& box, SpanShader shader) { ShadeBoxRows(setup, box, shader); }
void DrawBoxSimd(const DrawSetup& setup, const BoxRows& box, SpanShader shader) { ShadeBoxRows(setup, box, shader); }
void DrawShapeSse2(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader) {
  ShadeShapeRows(setup, shape, shader);
}
void DrawShapeAvx2(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader) {
  ShadeShapeRows(setup, shape, shader);
}
void DrawShapeSimd(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader) {
  ShadeShapeRows(setup, shape, shader);
}
void DrawPairSse2(const DrawSetup& setup, const PairRows& pair, SpanShader shader) {
  ShadePairRows(setup, pair, shader);
}
void DrawPairAvx2(const DrawSetup& setup, const PairRows& pair, SpanShader shader) {
  ShadePairRows(setup, pair, shader);
}
void DrawPairSimd(const DrawSetup& setup, const PairRows& pair, SpanShader shader) {
  ShadePairRows(setup, pair, shader);
}
bool HasAvx2Paths() { return false; }

}  // namespace sys::gfx

#endif

namespace sys::gfx {

void ShadeBoxRows(const DrawSetup& setup, const BoxRows& box, SpanShader shader) {
  Span span = box.first;
  for (int32_t r = 0; r < box.rows; ++r) {
    span.y = box.first.y + r;
    span.s.base = box.s[r];
    span.t.base = box.t[r];
    shader(setup, span);
  }
}

void ShadeShapeRows(const DrawSetup& setup, const ShapeRows& shape, SpanShader shader) {
  Span span = shape.first;
  for (int32_t r = 0; r < shape.count; ++r) {
    PlaceRow(shape.rows[r], span);
    shader(setup, span);
  }
}

void ShadePairRows(const DrawSetup& setup, const PairRows& pair, SpanShader shader) {
  Span left = pair.left, right = pair.right;
  for (int32_t r = 0; r < pair.count; ++r) {
    PlacePair(pair.rows[r], left, right);
    if (left.count > 0) shader(setup, left);
    if (right.count > 0) shader(setup, right);
  }
}

}  // namespace sys::gfx
