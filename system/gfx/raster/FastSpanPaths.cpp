#include "system/gfx/raster/FastSpanPaths.h"

#include <cmath>

#include "system/gfx/raster/PixelMath.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "system/gfx/raster/FastSpanKernels.h"

namespace sys::gfx {
namespace {

// ---- what a span needs -------------------------------------------------------

Writing WritingOf(const RenderStates& states) {
  if (!states.blendEnable) return Writing::Replace;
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

// A texel a pixel along one row with nothing to filter: the span starts on a
// texel (or, linear, on a texel's centre, its weights all 0) and stays
// within the texture. Then s + i is exact for every pixel.
bool IsOneToOne(const Span& span) {
  if (span.s.step != 1.0f || span.t.step != 0.0f || std::abs(span.s.base) > 8192.0f || span.count > 8192 ||
      span.s.base * 256.0f != std::floor(span.s.base * 256.0f)) {
    return false;
  }
  float s = span.s.base, t = span.t.base;
  if (span.filter == TextureFilter::Linear) {
    s -= 0.5f, t -= 0.5f;
    if (s != std::floor(s) || t != std::floor(t)) return false;
  }
  const float column = std::floor(s), row = std::floor(t);
  return column >= 0 && column + span.count <= span.level->width && row >= 0 && row < span.level->height;
}

bool Sample(const DrawSetup& setup, const Span& span, FastSpan& fast) {
  const TextureLevel& level = *span.level;
  if (IsOneToOne(span)) {
    const float offset = span.filter == TextureFilter::Linear ? 0.5f : 0.0f;
    const auto column = static_cast<int32_t>(std::floor(span.s.base - offset));
    const auto row = static_cast<int32_t>(std::floor(span.t.base - offset));
    fast.sampling = Sampling::OneToOne;
    fast.run = fast.texels + static_cast<intptr_t>(row) * fast.stride + column;
    return true;
  }
  const TextureStage& stage = setup.states->stage;
  if (span.filter != TextureFilter::Linear || !AddressMask(stage.addressU, level.width, fast.wrapMaskU) ||
      !AddressMask(stage.addressV, level.height, fast.wrapMaskV)) {
    return false;
  }
  if (span.t.step != 0.0f) {
    fast.sampling = Sampling::Bilinear;
    return true;
  }
  // t is the same at every pixel: the plain shader's steps, once.
  const float t = pixel::LimitCoordinate(span.t.base - 0.5f);
  const float whole = std::floor(t);
  const auto j = static_cast<int32_t>(whole);
  fast.sampling = Sampling::RowBilinear;
  fast.weightV = static_cast<int32_t>((t - whole) * pixel::kWeightScale);
  fast.row0 = reinterpret_cast<const uint32_t*>(level.Row(pixel::Address(stage.addressV, j, level.height)));
  fast.row1 = reinterpret_cast<const uint32_t*>(level.Row(pixel::Address(stage.addressV, j + 1, level.height)));
  return true;
}

// The texel unchanged lands on the target: the stage passes it as it is,
// and it is written over whatever lies there, opaque or unblended, with no
// alpha test that it could fail.
bool Copies(const FastSpan& fast) {
  const bool asItIs = fast.scale == 0xFFFFFFFFu && fast.fromTexel == 0xFFFFFFFFu && fast.fixed == 0;
  const bool opaque = fast.alphaOr != 0;
  return fast.sampling == Sampling::OneToOne && asItIs &&
         ((fast.writing == Writing::Replace && (fast.alphaAbove < 0 || opaque)) ||
          (fast.writing == Writing::Over && opaque));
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
  // The first `count` (1 to 3) values at `at` in the low lanes, the others 0.
  static I LoadPart(const uint32_t* at, int32_t count) {
    const I first = count == 1 ? _mm_cvtsi32_si128(static_cast<int32_t>(at[0]))
                               : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    return count == 3 ? _mm_unpacklo_epi64(first, _mm_cvtsi32_si128(static_cast<int32_t>(at[2]))) : first;
  }
  static void StorePart(uint32_t* at, I v, int32_t count) {
    if (count == 1) {
      at[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
      return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), v);
    if (count == 3) at[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
  }
  static I LanesBelow(int32_t inside) { return _mm_cmpgt_epi32(_mm_set1_epi32(inside), _mm_setr_epi32(0, 1, 2, 3)); }
  static I And(I a, I b) { return _mm_and_si128(a, b); }
  static I Or(I a, I b) { return _mm_or_si128(a, b); }
  static I Select(I mask, I a, I b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
  static bool AllOnes(I mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
  static bool AllZero(I mask) { return _mm_movemask_epi8(mask) == 0; }
  static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
  static I Sub16(I a, I b) { return _mm_sub_epi16(a, b); }
  static I Mullo16(I a, I b) { return _mm_mullo_epi16(a, b); }
  static I Srli16(I a, int n) { return _mm_srli_epi16(a, n); }
  static I Srai16(I a, int n) { return _mm_srai_epi16(a, n); }
  static I Add32(I a, I b) { return _mm_add_epi32(a, b); }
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

struct FastPath {
  Sampling sampling;
  bool copy;  // takes only spans that copy their texels
  Kernel sse2;
  Kernel avx2;
};

// Tried in order; the first whose keys match draws the span.
const FastPath kFastPaths[] = {
    {Sampling::OneToOne, true, Sse2Kernels::CopyRun, avx2::CopyRun},
    {Sampling::OneToOne, false, Sse2Kernels::Draw<Sse2Kernels::OneToOne>, avx2::DrawOneToOne},
    {Sampling::RowBilinear, false, Sse2Kernels::Draw<Sse2Kernels::RowBilinear>, avx2::DrawRowBilinear},
    {Sampling::Bilinear, false, Sse2Kernels::Draw<Sse2Kernels::AffineBilinear>, avx2::DrawBilinear},
};

bool DrawFast(const DrawSetup& setup, const Span& span, bool wide) {
  const FastSpan fast = FastSpanOf(setup, span);
  if (fast.sampling == Sampling::None) return false;
  const bool copy = Copies(fast);
  for (const FastPath& path : kFastPaths) {
    if (path.sampling != fast.sampling || (path.copy && !copy)) continue;
    (wide ? path.avx2 : path.sse2)(fast);
    return true;
  }
  return false;
}

}  // namespace

FastSpan FastSpanOf(const DrawSetup& setup, const Span& span) {
  FastSpan fast;
  const RenderStates& states = *setup.states;
  if (!setup.textured || setup.perspective || setup.depthTest || setup.specularAdd || setup.diffuseVaries ||
      BytesPerPixel(setup.target.format) != 4 || BytesPerPixel(span.level->format) != 4 ||
      span.level->pitch % 4 != 0) {
    return fast;
  }
  const pixel::TexelPlan plan = pixel::PlanTexelStage(states.stage, setup.diffuse, states.textureFactor);
  const Writing writing = WritingOf(states);
  if (!plan.valid || writing == Writing::None) return fast;
  fast.writing = writing;
  fast.scale = plan.scale;
  fast.fromTexel = plan.fromTexel;
  fast.fixed = plan.fixed;
  fast.alphaOr = span.level->format == PixelLayout::X8R8G8B8 ? 0xFF000000u : 0u;
  fast.written = setup.target.format == PixelLayout::X8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
  if (states.alphaTestEnable && states.alphaFunction == AlphaCompare::GreaterEqual) {
    fast.alphaAbove = static_cast<int32_t>(states.alphaReference) - 1;
  }
  fast.target = reinterpret_cast<uint32_t*>(setup.target.Row(span.y)) + span.x;
  fast.count = span.count;
  fast.texels = reinterpret_cast<const uint32_t*>(span.level->pixels);
  fast.stride = span.level->pitch / 4;
  fast.width = span.level->width;
  fast.height = span.level->height;
  fast.s = span.s;
  fast.t = span.t;
  if (!Sample(setup, span, fast)) fast.sampling = Sampling::None;
  return fast;
}

bool DrawFastSpanSse2(const DrawSetup& setup, const Span& span) { return DrawFast(setup, span, false); }

bool DrawFastSpanAvx2(const DrawSetup& setup, const Span& span) { return DrawFast(setup, span, HasAvx2Paths()); }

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
bool HasAvx2Paths() { return false; }

}  // namespace sys::gfx

#endif
