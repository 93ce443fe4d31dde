// The fast paths eight pixels at a time. This file alone is compiled for
// AVX2 (without FMA, so that every multiply and add rounds as the plain
// shader's do); it is called only where the processor has AVX2.
#include "system/gfx/raster/FastSpanPaths.h"

#if defined(__AVX2__)

#include <immintrin.h>

#include "system/gfx/raster/FastSpanKernels.h"
#include "system/gfx/raster/Sse2Lanes.h"

namespace sys::gfx {
namespace {

struct Avx2 {
  using I = __m256i;
  using F = __m256;
  static constexpr int N = 8;

  static I Zero() { return _mm256_setzero_si256(); }
  static I Splat(uint32_t v) { return _mm256_set1_epi32(static_cast<int32_t>(v)); }
  static I Splat16(uint16_t v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }
  static I Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static I LanesBelow(int32_t inside) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(inside), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  // The first `count` values at `at` in the low lanes, the others 0; the
  // masked lanes are not read.
  static I LoadPart(const uint32_t* at, int32_t count) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(at), LanesBelow(count));
  }
  // The low `count` (1 to 7) lanes to `at`: a masked store costs more than
  // a few plain ones.
  static void StorePart(uint32_t* at, I v, int32_t count) {
    __m128i part = _mm256_castsi256_si128(v);
    if (count >= 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), part);
      if (count == 4) return;
      part = _mm256_extracti128_si256(v, 1);
      at += 4, count -= 4;
    }
    sse2::StorePart(at, part, count);
  }
  static I And(I a, I b) { return _mm256_and_si256(a, b); }
  static I Or(I a, I b) { return _mm256_or_si256(a, b); }
  static I Xor(I a, I b) { return _mm256_xor_si256(a, b); }
  static I Select(I mask, I a, I b) { return _mm256_blendv_epi8(b, a, mask); }
  static bool AllOnes(I mask) { return _mm256_movemask_epi8(mask) == -1; }
  static bool AllZero(I mask) { return _mm256_movemask_epi8(mask) == 0; }
  // Whether no bit of `mask` is set in any lane of `v`.
  static bool NoneOf(I v, I mask) { return _mm256_testz_si256(v, mask) != 0; }
  static I AddsU8(I a, I b) { return _mm256_adds_epu8(a, b); }
  static I Add16(I a, I b) { return _mm256_add_epi16(a, b); }
  static I Sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
  static I Mullo16(I a, I b) { return _mm256_mullo_epi16(a, b); }
  static I MulhiU16(I a, I b) { return _mm256_mulhi_epu16(a, b); }
  // The unsigned bytes of a times the signed bytes of b, each two products
  // side by side added in a 16-bit lane.
  static I MaddUbs(I a, I b) { return _mm256_maddubs_epi16(a, b); }
  static I Srai16(I a, int n) { return _mm256_srai_epi16(a, n); }
  static I Add32(I a, I b) { return _mm256_add_epi32(a, b); }
  static I Sub32(I a, I b) { return _mm256_sub_epi32(a, b); }
  static I Srli32(I a, int n) { return _mm256_srli_epi32(a, n); }
  static I Slli32(I a, int n) { return _mm256_slli_epi32(a, n); }
  static I CmpEq32(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
  static I CmpGt32(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
  static I Min32(I a, I b) { return _mm256_min_epi32(a, b); }
  static I Max32(I a, I b) { return _mm256_max_epi32(a, b); }
  static I Mullo32(I a, I b) { return _mm256_mullo_epi32(a, b); }
  // Within each half of 128 bits, as the SSE2 unpacks and packs: a pack
  // undoes an unpack, so pixels keep their places.
  static I UnpackLo8(I a, I b) { return _mm256_unpacklo_epi8(a, b); }
  static I UnpackHi8(I a, I b) { return _mm256_unpackhi_epi8(a, b); }
  static I UnpackLo16(I a, I b) { return _mm256_unpacklo_epi16(a, b); }
  static I UnpackLo32(I a, I b) { return _mm256_unpacklo_epi32(a, b); }
  static I UnpackHi32(I a, I b) { return _mm256_unpackhi_epi32(a, b); }
  static I PackUs16(I a, I b) { return _mm256_packus_epi16(a, b); }
  static I PackS32(I a, I b) { return _mm256_packs_epi32(a, b); }
  static I PackS16(I a, I b) { return _mm256_packs_epi16(a, b); }
  static I ShuffleLo16(I a, int) { return _mm256_shufflelo_epi16(a, 0xFF); }
  static I ShuffleHi16(I a, int) { return _mm256_shufflehi_epi16(a, 0xFF); }
  // Each pixel's weight, 0 to 127 in its lane's low byte, in the four
  // 16-bit lanes of its channels, for the pixels of the low and of the high
  // half as the byte unpacks split them: one byte shuffle each.
  static void SpreadWeights(I weights, I& low, I& high) {
    low = _mm256_shuffle_epi8(weights, _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1,
                                                        0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1));
    high = _mm256_shuffle_epi8(weights, _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1,
                                                         8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1));
  }
  // The same for each pixel's two bytes of weights in its lane's low half.
  static void SpreadPairs(I pairs, I& low, I& high) {
    low = _mm256_shuffle_epi8(pairs, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,
                                                      0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    high = _mm256_shuffle_epi8(pairs, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,
                                                       8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
  }
  // Gathers load one by one: the gather instructions cost more than their
  // loads. Indices are never negative.
  static I Gather(const uint32_t* base, I index) {
    alignas(32) uint32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    auto texel = [&](int p) { return static_cast<int32_t>(base[at[p]]); };
    return _mm256_setr_epi32(texel(0), texel(1), texel(2), texel(3), texel(4), texel(5), texel(6), texel(7));
  }

  // The eight bytes at each index as they lie: those of pixels 0, 1 and
  // 4, 5 in `low`, of 2, 3 and 6, 7 in `high`.
  [[gnu::always_inline]] static void LoadPairs(const uint32_t* base, I index, I& low, I& high) {
    alignas(32) uint32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    auto pairs = [&](int p, int q) {
      const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + at[p]));
      return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(first), reinterpret_cast<const double*>(base + at[q])));
    };
    low = _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(0, 1)), pairs(4, 5), 1);
    high = _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(2, 3)), pairs(6, 7), 1);
  }

  // The eight bytes at each index, split into their first and second texel:
  // each half's shuffle puts its four pixels in order.
  [[gnu::always_inline]] static void GatherPairs(const uint32_t* base, I index, I& first, I& second) {
    I low, high;
    LoadPairs(base, index, low, high);
    first = _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
    second = _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), _MM_SHUFFLE(3, 1, 3, 1)));
  }

  // Pairs as LoadPairs gives them, each channel of a pixel's first texel
  // beside the same channel of its second in a 16-bit lane: as unpacking
  // the bytes of the first texels with those of the second would.
  static I PairLanes(I pairs) {
    return _mm256_shuffle_epi8(pairs, _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,
                                                       0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
  }

  // Whether columns i0 and i1, in order across the lanes (clamped, never
  // wrapped), lie within two vectors' width of texels from `first`, all
  // inside the row.
  static bool Window(I i0, I i1, bool rising, int32_t width, int32_t& first) {
    first = rising ? _mm256_cvtsi256_si32(i0) : _mm256_extract_epi32(i0, 7);
    const int32_t last = rising ? _mm256_extract_epi32(i1, 7) : _mm256_cvtsi256_si32(i1);
    return last - first < 2 * N && first + 2 * N <= width;
  }
  // The texels at `offsets` (0 to 15) from `at`: two loads, no gather.
  static I FromWindow(const uint32_t* at, I offsets) {
    const I low = _mm256_permutevar8x32_epi32(Load(at), offsets);
    const I high = _mm256_permutevar8x32_epi32(Load(at + N), offsets);
    return _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(offsets, _mm256_set1_epi32(N - 1)));
  }

  static F SplatF(float v) { return _mm256_set1_ps(v); }
  static F Indices(float first) { return _mm256_add_ps(_mm256_set1_ps(first), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7)); }
  static F AddF(F a, F b) { return _mm256_add_ps(a, b); }
  static F SubF(F a, F b) { return _mm256_sub_ps(a, b); }
  static F MulF(F a, F b) { return _mm256_mul_ps(a, b); }
  static F MinF(F a, F b) { return _mm256_min_ps(a, b); }
  static F MaxF(F a, F b) { return _mm256_max_ps(a, b); }
  static F AndF(F a, F b) { return _mm256_and_ps(a, b); }
  static F FloorF(F v) { return _mm256_floor_ps(v); }
  static F CmpGtF(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static I Cvtt(F v) { return _mm256_cvttps_epi32(v); }
  static F CvtI(I v) { return _mm256_cvtepi32_ps(v); }
  static I CastFI(F v) { return _mm256_castps_si256(v); }
};

using Avx2Kernels = Kernels<Avx2>;

}  // namespace

namespace avx2 {

void CopyRun(const FastSpan& span) { Avx2Kernels::CopyRun(span); }
void DrawOneToOne(const FastSpan& span) { Avx2Kernels::Draw<Avx2Kernels::OneToOne>(span); }
void DrawRowBilinear(const FastSpan& span) { Avx2Kernels::Draw<Avx2Kernels::RowBilinear>(span); }
void DrawBilinear(const FastSpan& span) { Avx2Kernels::DrawBilinear(span); }
void CopyBox(const FastBox& box) { Avx2Kernels::CopyBox(box); }
void DrawOneToOneBox(const FastBox& box) { Avx2Kernels::OneToOneBox(box); }
void DrawRowBilinearBox(const FastBox& box) { Avx2Kernels::RowBilinearBox(box); }
void DrawBilinearShape(const FastShape& shape) { Avx2Kernels::BilinearShape(shape); }
void DrawRowBilinearPair(const FastPair& pair) { Avx2Kernels::RowBilinearPair(pair); }

}  // namespace avx2
}  // namespace sys::gfx

#endif
