#pragma once

// The fast paths' kernels, written once over a vector of N pixels (the SSE2
// and the AVX2 file each give their own vector type, V) and compiled into
// each of the two files. Every operation is the plain shader's, in its order:
// the texel coordinates in float as it steps them, the bilinear lerps, the
// stage's rounding multiply, the blend's two rounded products added and
// saturated. Everything here has internal linkage, so that nothing built for
// AVX2 is shared with code that runs without it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include <emmintrin.h>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "system/gfx/raster/FastSpanPaths.h"

namespace sys::gfx {
namespace {

// Bilinear weights have 7 bits (as pixel::kWeightBits); coordinates are
// limited as pixel::kCoordinateLimit.
constexpr int kFastWeightBits = 7;
constexpr float kFastWeightScale = 128.0f;
constexpr float kFastCoordinateLimit = 4194304.0f;

template <typename V>
struct Kernels {
  using I = typename V::I;
  using F = typename V::F;
  static constexpr int N = V::N;

  // Round to nearest of a * b / 255 on 16-bit lanes holding 8-bit values:
  // with t = a b + 128, (t + (t >> 8)) >> 8 is (257 t) >> 16 for every such
  // t, one multiply's high half.
  static I Mul255(I a, I b) {
    return V::MulhiU16(V::Add16(V::Mullo16(a, b), V::Splat16(128)), V::Splat16(257));
  }

  // The stage, its constants in vectors once for a span.
  struct Stage {
    explicit Stage(const FastDraw& draw)
        : modulates(draw.scale != 0xFFFFFFFFu),
          scaleLow(V::UnpackLo8(V::Splat(draw.scale), V::Zero())),
          scaleHigh(V::UnpackHi8(V::Splat(draw.scale), V::Zero())),
          fromTexel(V::Splat(draw.fromTexel)),
          fixed(V::Splat(draw.fixed)) {}
    I operator()(I texel) const {
      const I zero = V::Zero();
      const I scaled = modulates ? V::PackUs16(Mul255(V::UnpackLo8(texel, zero), scaleLow),
                                               Mul255(V::UnpackHi8(texel, zero), scaleHigh))
                                 : texel;
      return V::Or(V::And(scaled, fromTexel), fixed);
    }
    bool modulates;
    I scaleLow;
    I scaleHigh;
    I fromTexel;
    I fixed;
  };

  // Whether every pixel's alpha is 0.
  static bool NoAlpha(I pixels) {
    if constexpr (requires(I v) { V::NoneOf(v, v); }) {
      return V::NoneOf(pixels, V::Splat(0xFF000000u));
    }
    return V::AllOnes(V::CmpEq32(V::Srli32(pixels, 24), V::Zero()));
  }

  // a + ((b - a) * w >> 7) on 16-bit lanes.
  static I Lerp(I a, I b, I w) {
    return V::Add16(a, V::Srai16(V::Mullo16(V::Sub16(b, a), w), kFastWeightBits));
  }

  // Each pixel's weight in the four 16-bit lanes of its channels, for the
  // pixels of the low and of the high half as the byte unpacks split them.
  static void SpreadWeights(I weights, I& low, I& high) {
    if constexpr (requires(I w, I& part) { V::SpreadWeights(w, part, part); }) {
      V::SpreadWeights(weights, low, high);
      return;
    }
    const I narrow = V::PackS32(weights, weights);
    const I doubled = V::UnpackLo16(narrow, narrow);
    low = V::UnpackLo32(doubled, doubled);
    high = V::UnpackHi32(doubled, doubled);
  }

  // Bilinear with the weight between the rows 0: the top row's lerp.
  static I Horizontal(I left, I right, I weightU) {
    const I zero = V::Zero();
    I uLow, uHigh;
    SpreadWeights(weightU, uLow, uHigh);
    return V::PackUs16(Lerp(V::UnpackLo8(left, zero), V::UnpackLo8(right, zero), uLow),
                       Lerp(V::UnpackHi8(left, zero), V::UnpackHi8(right, zero), uHigh));
  }

  static I Bilinear(I topLeft, I topRight, I bottomLeft, I bottomRight, I weightU, I weightV) {
    if constexpr (requires(I v) { V::MaddUbs(v, v); }) {
      return PairedBilinear(topLeft, topRight, bottomLeft, bottomRight, weightU, weightV);
    }
    const I zero = V::Zero();
    I uLow, uHigh, vLow, vHigh;
    SpreadWeights(weightU, uLow, uHigh);
    SpreadWeights(weightV, vLow, vHigh);
    const I top = Lerp(V::UnpackLo8(topLeft, zero), V::UnpackLo8(topRight, zero), uLow);
    const I bottom = Lerp(V::UnpackLo8(bottomLeft, zero), V::UnpackLo8(bottomRight, zero), uLow);
    const I topHigh = Lerp(V::UnpackHi8(topLeft, zero), V::UnpackHi8(topRight, zero), uHigh);
    const I bottomHigh = Lerp(V::UnpackHi8(bottomLeft, zero), V::UnpackHi8(bottomRight, zero), uHigh);
    return V::PackUs16(Lerp(top, bottom, vLow), Lerp(topHigh, bottomHigh, vHigh));
  }

  // Bilinear where the vector multiplies bytes in pairs and adds the
  // products. With the texels less 128 as signed bytes, the pair a, b with
  // the weights 128 - w, w gives 128 a + (b - a) w less 128 * 128, which
  // shifted by 7 is Lerp's a + ((b - a) w >> 7) less 128, floored alike.
  // The lerp between the rows keeps the offset, and a signed pack with the
  // top bits flipped undoes it: the same bytes, with half the unpacking.
  static I PairedBilinear(I topLeft, I topRight, I bottomLeft, I bottomRight, I weightU, I weightV) {
    const I flip = V::Splat(0x80808080u);
    const I tl = V::Xor(topLeft, flip), tr = V::Xor(topRight, flip);
    const I bl = V::Xor(bottomLeft, flip), br = V::Xor(bottomRight, flip);
    return LerpedPairs(V::UnpackLo8(tl, tr), V::UnpackHi8(tl, tr), V::UnpackLo8(bl, br), V::UnpackHi8(bl, br), weightU,
                       weightV);
  }

  // The same from each row's left and right texels already side by side
  // in each channel's 16-bit lane and offset, the low and the high pixels
  // apart as the byte unpacks split them.
  static I LerpedPairs(I top, I topHigh, I bottom, I bottomHigh, I weightU, I weightV) {
    // 128 - w in the low byte of each pixel's weights, w in the high one.
    const I pairs = V::Add32(V::Sub32(V::Slli32(weightU, 8), weightU), V::Splat(128));
    I uLow, uHigh, vLow, vHigh;
    V::SpreadPairs(pairs, uLow, uHigh);
    SpreadWeights(weightV, vLow, vHigh);
    auto lerp = [](I texels, I weights) { return V::Srai16(V::MaddUbs(weights, texels), kFastWeightBits); };
    return V::Xor(V::PackS16(Lerp(lerp(top, uLow), lerp(bottom, uLow), vLow),
                             Lerp(lerp(topHigh, uHigh), lerp(bottomHigh, uHigh), vHigh)),
                  V::Splat(0x80808080u));
  }

  // floor for |v| below 2^31, as float and as integer: one rounding where
  // the vector has it.
  static I Floor(F v, F& asFloat) {
    if constexpr (requires(F x) { V::FloorF(x); }) {
      asFloat = V::FloorF(v);
      return V::Cvtt(asFloat);
    }
    const I truncated = V::Cvtt(v);
    const F back = V::CvtI(truncated);
    const F above = V::CmpGtF(back, v);
    asFloat = V::SubF(back, V::AndF(above, V::SplatF(1.0f)));
    return V::Add32(truncated, V::CastFI(above));
  }

  static F Limited(F v) {
    return V::MinF(V::MaxF(v, V::SplatF(-kFastCoordinateLimit)), V::SplatF(kFastCoordinateLimit));
  }

  // The coordinate of pixels [k, k + N) less half a texel, limited (unless
  // the caller knows that no limit is reached); its floor and its weight.
  static I Coordinate(const Interpolant& value, int32_t k, I& weight, bool limited = true) {
    const F i = V::Indices(static_cast<float>(k));
    const F unlimited = V::SubF(V::AddF(V::SplatF(value.base), V::MulF(V::SplatF(value.step), i)), V::SplatF(0.5f));
    const F at = limited ? Limited(unlimited) : unlimited;
    F whole;
    const I floor = Floor(at, whole);
    weight = V::Cvtt(V::MulF(V::SubF(at, whole), V::SplatF(kFastWeightScale)));
    return floor;
  }

  // Clamp into [0, size - 1], or wrap by the mask.
  static I Address(I i, int32_t size, int32_t wrapMask) {
    if (wrapMask >= 0) return V::And(i, V::Splat(static_cast<uint32_t>(wrapMask)));
    return V::Min32(V::Max32(i, V::Zero()), V::Splat(static_cast<uint32_t>(size - 1)));
  }

  // ---- texels ----------------------------------------------------------------

  // The corners blended; `clear` (and no blending) where every corner has
  // alpha 0 and the fast draw leaves the target as it is for that. With no
  // weight on the second row, the first row's lerp. `alphaOr` is or-ed into
  // the corners' alpha: as every channel is lerped apart, into the result's
  // once, which gives the same bits.
  [[gnu::always_inline]] static I Blended(bool clearLeaves, const I (&corners)[4], I weightU, I weightV, bool oneRow,
                                          I alphaOr, bool& clear) {
    const I any = V::Or(V::Or(corners[0], corners[1]), V::Or(corners[2], corners[3]));
    clear = clearLeaves && NoAlpha(V::Or(any, alphaOr));
    if (clear) return V::Zero();
    if (oneRow) return V::Or(Horizontal(corners[0], corners[1], weightU), alphaOr);
    return V::Or(Bilinear(corners[0], corners[1], corners[2], corners[3], weightU, weightV), alphaOr);
  }

  // Columns i0 and i1 of the row at offset `row` from `base`. Where every
  // i1 is i0 + 1 the two texels are one load of eight bytes.
  static void RowCorners(const uint32_t* base, I row, I i0, I i1, bool neighbours, I alphaOr, I& left, I& right) {
    if (neighbours) {
      V::GatherPairs(base, V::Add32(row, i0), left, right);
    } else {
      left = V::Gather(base, V::Add32(row, i0));
      right = V::Gather(base, V::Add32(row, i1));
    }
    left = V::Or(left, alphaOr);
    right = V::Or(right, alphaOr);
  }

  // The four corners of each pixel, from the rows at offsets `row0` and
  // `row1`; only the first row's when the second one has no weight (its
  // corners then stand for both).
  static void Corners(const uint32_t* base, I row0, I row1, bool oneRow, I i0, I i1, I alphaOr, I (&corners)[4]) {
    const bool neighbours = V::AllOnes(V::CmpEq32(i1, V::Add32(i0, V::Splat(1))));
    RowCorners(base, row0, i0, i1, neighbours, alphaOr, corners[0], corners[1]);
    if (oneRow) {
      corners[2] = corners[0], corners[3] = corners[1];
      return;
    }
    RowCorners(base, row1, i0, i1, neighbours, alphaOr, corners[2], corners[3]);
  }

  struct OneToOne {
    explicit OneToOne(const FastSpan& span) : texels(span.run), alphaOr(V::Splat(span.draw->alphaOr)) {}
    I At(int32_t k, int32_t inside, bool&) const {
      return V::Or(inside == N ? V::Load(texels + k) : V::LoadPart(texels + k, inside), alphaOr);
    }
    const uint32_t* texels;
    I alphaOr;
  };

  struct RowBilinear {
    explicit RowBilinear(const FastSpan& span)
        : span(span),
          draw(*span.draw),
          alphaOr(V::Splat(draw.alphaOr)),
          weightV(V::Splat(static_cast<uint32_t>(span.weightV))),
          rowOffset0(V::Splat(static_cast<uint32_t>(span.row0 - draw.texels))),
          rowOffset1(V::Splat(static_cast<uint32_t>(span.row1 - draw.texels))) {}
    I At(int32_t k, int32_t, bool& clear) const {
      I weightU;
      const I i = Coordinate(span.s, k, weightU);
      const I i0 = Address(i, draw.width, draw.wrapMaskU);
      const I i1 = Address(V::Add32(i, V::Splat(1)), draw.width, draw.wrapMaskU);
      I corners[4];
      // With no weight on the second row its texels change nothing: the
      // first row's stand in for them.
      const bool oneRow = span.weightV == 0;
      int32_t first;
      if (draw.wrapMaskU < 0 && V::Window(i0, i1, span.s.step >= 0, draw.width, first)) {
        const I left = V::Sub32(i0, V::Splat(static_cast<uint32_t>(first)));
        const I right = V::Sub32(i1, V::Splat(static_cast<uint32_t>(first)));
        corners[0] = V::Or(V::FromWindow(span.row0 + first, left), alphaOr);
        corners[1] = V::Or(V::FromWindow(span.row0 + first, right), alphaOr);
        corners[2] = oneRow ? corners[0] : V::Or(V::FromWindow(span.row1 + first, left), alphaOr);
        corners[3] = oneRow ? corners[1] : V::Or(V::FromWindow(span.row1 + first, right), alphaOr);
      } else {
        Corners(draw.texels, rowOffset0, rowOffset1, oneRow, i0, i1, alphaOr, corners);
      }
      return Blended(draw.clearLeaves, corners, weightU, weightV, oneRow, V::Zero(), clear);
    }
    const FastSpan& span;
    const FastDraw& draw;
    I alphaOr;
    I weightV;
    I rowOffset0;  // the rows' first texels from the level's
    I rowOffset1;
  };

  struct AffineBilinear {
    explicit AffineBilinear(const FastSpan& span)
        : span(span),
          draw(*span.draw),
          alphaOr(V::Splat(draw.alphaOr)),
          stride(V::Splat(static_cast<uint32_t>(draw.stride))) {}
    I At(int32_t k, int32_t, bool& clear) const {
      I weightU, weightV;
      const I i = Coordinate(span.s, k, weightU);
      const I j = Coordinate(span.t, k, weightV);
      const I i0 = Address(i, draw.width, draw.wrapMaskU);
      const I i1 = Address(V::Add32(i, V::Splat(1)), draw.width, draw.wrapMaskU);
      const I row0 = V::Mullo32(Address(j, draw.height, draw.wrapMaskV), stride);
      const I row1 = V::Mullo32(Address(V::Add32(j, V::Splat(1)), draw.height, draw.wrapMaskV), stride);
      I corners[4];
      Corners(draw.texels, row0, row1, false, i0, i1, alphaOr, corners);
      return Blended(draw.clearLeaves, corners, weightU, weightV, false, V::Zero(), clear);
    }
    const FastSpan& span;
    const FastDraw& draw;
    I alphaOr;
    I stride;
  };

  // The same where every pixel's texels lie inside the level, no limit or
  // addressing in the way: the right texels follow the left ones, the
  // bottom row the top one. The lanes past the span's last pixel may lie
  // outside: they read the level's first texels instead, whose colour
  // lands nowhere (at most it keeps a group from being left out as clear).
  //
  // Where the rows' runs already leave out the pixels past the opaque box
  // (`cut`), a group whose texels all have alpha 0 is rare: it is blended
  // as any other, to the same bytes, without first being looked for.
  //
  // It holds its row's walk and the draw's texels by value, set for each row
  // by Place: read through references, they would be read again at every
  // group, as a store to the target might have changed them.
  struct InteriorBilinear {
    InteriorBilinear(const FastDraw& draw, bool cut)
        : top(draw.texels),
          bottom(draw.texels + draw.stride),
          stride(V::Splat(static_cast<uint32_t>(draw.stride))),
          alphaOr(V::Splat(draw.alphaOr)),
          lookForClear(draw.clearLeaves && !cut) {}
    void Place(const FastSpan& row) { s = row.s, t = row.t; }
    [[gnu::always_inline]] I At(int32_t k, int32_t inside, bool& clear) const {
      I weightU, weightV;
      const I i = Coordinate(s, k, weightU, false);
      const I j = Coordinate(t, k, weightV, false);
      I at = V::Add32(V::Mullo32(j, stride), i);
      if (inside < N) at = V::And(at, V::LanesBelow(inside));
      if constexpr (requires(I v) { V::PairLanes(v); }) {
        // Each texel beside its right-hand neighbour as they lie in the
        // level, spread into the lanes of a lerp of bytes in pairs.
        I pairs[4];
        V::LoadPairs(top, at, pairs[0], pairs[1]);
        V::LoadPairs(bottom, at, pairs[2], pairs[3]);
        clear = lookForClear && NoAlpha(V::Or(V::Or(V::Or(pairs[0], pairs[1]), V::Or(pairs[2], pairs[3])), alphaOr));
        if (clear) return V::Zero();
        const I flip = V::Splat(0x80808080u);
        auto lanes = [&](I raw) { return V::PairLanes(V::Xor(raw, flip)); };
        return V::Or(LerpedPairs(lanes(pairs[0]), lanes(pairs[1]), lanes(pairs[2]), lanes(pairs[3]), weightU, weightV),
                     alphaOr);
      }
      I corners[4];
      V::GatherPairs(top, at, corners[0], corners[1]);
      V::GatherPairs(bottom, at, corners[2], corners[3]);
      return Blended(lookForClear, corners, weightU, weightV, false, alphaOr, clear);
    }
    const uint32_t* top;  // the level's first texel row
    const uint32_t* bottom;  // and its second
    I stride;
    I alphaOr;
    bool lookForClear;
    Interpolant s;
    Interpolant t;
  };

  // ---- the turned walk's pixels that show ---------------------------------------

  // The floor of a coordinate at pixel n, as Coordinate works it out.
  static int32_t FloorAt(const Interpolant& value, int32_t n) {
    const float at = (value.base + value.step * static_cast<float>(n)) - 0.5f;
    return static_cast<int32_t>(std::floor(std::min(std::max(at, -kFastCoordinateLimit), kFastCoordinateLimit)));
  }

  // One side of a walk's rows: the step of a coordinate along them, the
  // side of the level it runs along and the opaque box's extent on it.
  // Clamped, the texels i and i + 1 of a pixel both lie before the box when
  // i + 1 does, that is when the coordinate less half a texel is below
  // low - 1; and both after it when i does, when it is at least high + 1.
  // As the coordinate only rises (or only falls) along a row, each holds on
  // a run at one end of it. The runs are worked out from where the row
  // crosses those edges, less the most that the float steps can stray from
  // the exact walk: a pixel left out surely reads outside the box, while
  // one kept that does not show is drawn as leaving the target as it is.
  struct Axis {
    Axis(float step, int32_t low, int32_t high, int32_t size)
        : step(step),
          low(low),
          high(high),
          size(size),
          leads(step > 0 ? Before() : step < 0 && After()),
          trails(step > 0 ? After() : step < 0 && Before()),
          leadEdge(step > 0 ? low - 0.5 : high + 1.5),
          trailEdge(step > 0 ? high + 1.5 : low - 0.5),
          inverse(1.0 / step) {}

    // Whether any texel lies before the box, or after it.
    bool Before() const { return low > 0; }
    bool After() const { return high < size - 1; }
    // Whether two texels lie before the box and two after it.
    bool WellInside() const { return low >= 2 && high <= size - 3; }

    // How far the float walk's roundings (three, each within 2^-24 of what
    // it rounds) may take a coordinate of a row of `count` pixels from
    // `base` from the exact walk, twice over for the roundings of working
    // out where the exact walk is.
    double Stray(float base, int32_t count) const {
      return (std::abs(double{base}) + std::abs(double{step}) * count + 1) / (1 << 21);
    }

    // The pixels [0, LeadEnd) of a row of `count` from `base` surely read
    // texels outside the box on this side, and so do [TrailStart, count),
    // its coordinates within `stray` of the exact walk.
    int32_t LeadEnd(float base, int32_t count, double stray) const {
      if (step == 0) {
        const int32_t i = FloorAt({base, step}, 0);
        return (Before() && i + 1 < low) || (After() && i > high) ? count : 0;
      }
      if (!leads) return 0;
      return Pixel(std::ceil((leadEdge - base) * inverse - stray * std::abs(inverse)), count);
    }
    int32_t TrailStart(float base, int32_t count, double stray) const {
      if (!trails) return count;
      return Pixel(std::floor((trailEdge - base) * inverse + stray * std::abs(inverse)) + 1, count);
    }

    // Whether pixel n of a row from `base` surely reads inside the level
    // alone on this side: the first texel it reads within [0, size - 2].
    bool Within(float base, int32_t n, double stray) const {
      const double at = (double{base} - 0.5) + double{step} * n;
      return at >= stray && at + stray < size - 1;
    }

    // A whole pixel index held within [0, count].
    static int32_t Pixel(double at, int32_t count) {
      return static_cast<int32_t>(std::clamp(at, 0.0, static_cast<double>(count)));
    }

    float step;
    int32_t low;   // the box's first texel
    int32_t high;  // and its last
    int32_t size;
    bool leads;  // texels outside the box are read by a row's first pixels
    bool trails;  // or by its last ones
    // The coordinate where the row leaves the first run and where it enters
    // the last one, plus half a texel.
    double leadEdge;
    double trailEdge;
    double inverse;  // of the step
  };

  // Which pixels of a walk's rows read texels inside the level's opaque
  // box, with what the rows share worked out once: with clamped addressing
  // only, as the pixels outside it read texels of alpha 0 alone, which
  // leaves the target as it is.
  struct Showing {
    explicit Showing(const FastSpan& span)
        : draw(*span.draw),
          boxed(draw.opaqueKnown && draw.wrapMaskU < 0 && draw.wrapMaskV < 0),
          u(span.s.step, draw.opaque.left, draw.opaque.right, draw.width),
          v(span.t.step, draw.opaque.top, draw.opaque.bottom, draw.height),
          boxWellInside(boxed && u.WellInside() && v.WellInside()) {}

    // The row's pixels [first, end) outside which none shows; `inside`
    // where those surely read inside the level alone (else they are read
    // with addressing). Inlined into the loop over the rows.
    [[gnu::always_inline]] void Of(const FastSpan& row, int32_t& first, int32_t& end, bool& inside) const {
      if (paired) {
        OfPaired(row, first, end, inside);
        return;
      }
      const int32_t count = row.count;
      const float s = row.s.base, t = row.t.base;
      const double strayU = u.Stray(s, count), strayV = v.Stray(t, count);
      first = 0, end = count;
      inside = false;
      if (boxed) {
        if (draw.opaque.IsEmpty()) {
          end = 0;
          return;
        }
        first = std::max(u.LeadEnd(s, count, strayU), v.LeadEnd(t, count, strayV));
        end = std::min(u.TrailStart(s, count, strayU), v.TrailStart(t, count, strayV));
      }
      if (first >= end) return;
      // A pixel kept reads no further than a texel and twice the stray
      // outside the box, inside the level when the box is well inside it.
      if (boxWellInside && strayU < 0.5 && strayV < 0.5) {
        inside = true;
        return;
      }
      inside = u.Within(s, first, strayU) && u.Within(s, end - 1, strayU) && v.Within(t, first, strayV) &&
               v.Within(t, end - 1, strayV);
    }

    // What Of works out with u in the low lane and v in the high one, the
    // same sums in the same order, where both steps are not 0 and the box
    // holds texels. Where the row's pixels surely read inside the level,
    // they also leave out those that read only texels past the box's
    // diagonals.
    [[gnu::always_inline]] void OfPaired(const FastSpan& row, int32_t& first, int32_t& end, bool& inside) const {
      const int32_t count = row.count;
      const __m128d whole = _mm_set1_pd(static_cast<double>(count));
      const __m128d base = _mm_cvtps_pd(_mm_setr_ps(row.s.base, row.t.base, 0, 0));
      const __m128d absBase = _mm_andnot_pd(_mm_set1_pd(-0.0), base);
      // Stray's sum, its division by 2^21 a multiplication that rounds alike.
      const __m128d stray = _mm_mul_pd(_mm_add_pd(_mm_add_pd(absBase, _mm_mul_pd(absStep, whole)), _mm_set1_pd(1.0)),
                                       _mm_set1_pd(1.0 / (1 << 21)));
      box.Runs(base, stray, whole, first, end);
      inside = false;
      if (first >= end) return;
      if (boxWellInside && _mm_movemask_pd(_mm_cmplt_pd(stray, _mm_set1_pd(0.5))) == 0b11) {
        inside = true;
        if (!diagonal) return;
        // s + t and s - t stray from the exact walk by as much as s and t together.
        const __m128d sum = _mm_add_pd(stray, _mm_unpackhi_pd(stray, stray));
        int32_t cutFirst, cutEnd;
        diagonals.Runs(_mm_add_pd(_mm_unpacklo_pd(base, base), _mm_mul_pd(_mm_unpackhi_pd(base, base), signs)),
                       _mm_unpacklo_pd(sum, sum), whole, cutFirst, cutEnd);
        first = std::max(first, cutFirst), end = std::min(end, cutEnd);
        return;
      }
      const double strayU = _mm_cvtsd_f64(stray), strayV = _mm_cvtsd_f64(_mm_unpackhi_pd(stray, stray));
      const float s = row.s.base, t = row.t.base;
      inside = u.Within(s, first, strayU) && u.Within(s, end - 1, strayU) && v.Within(t, first, strayV) &&
               v.Within(t, end - 1, strayV);
    }

    // Two coordinates walked side by side, one in each lane, each with the
    // edge where a row leaves the run at its start that reads outside what
    // shows and the edge where it enters the run at its end, as Axis has
    // them for its coordinate.
    struct WalkPair {
      WalkPair(double lowStep, double highStep) {
        inverse = _mm_setr_pd(1.0 / lowStep, 1.0 / highStep);
        absInverse = _mm_andnot_pd(_mm_set1_pd(-0.0), inverse);
      }

      // The floor of each lane, for lanes within 2^31 of 0.
      static __m128d Floor(__m128d x) {
#if defined(__SSE4_1__)
        return _mm_floor_pd(x);
#else
        const __m128d truncated = _mm_cvtepi32_pd(_mm_cvttpd_epi32(x));
        return _mm_sub_pd(truncated, _mm_and_pd(_mm_cmpgt_pd(truncated, x), _mm_set1_pd(1.0)));
#endif
      }

      // Axis's LeadEnd and TrailStart of both lanes for rows of `whole`
      // pixels from `base` straying `stray`, the greatest lead end and the
      // least trail start. Each is held within [0, count] as Pixel holds
      // it, and so may be before it is rounded (where the floor is made of
      // conversions to integers), first to [-1, count + 1]: the rounding
      // then stays within 2^31. The ceiling is the floor of the negation.
      [[gnu::always_inline]] void Runs(__m128d base, __m128d stray, __m128d whole, int32_t& first,
                                       int32_t& end) const {
        const __m128d one = _mm_set1_pd(1.0), none = _mm_setzero_pd();
        const __m128d spread = _mm_mul_pd(stray, absInverse);
#if defined(__SSE4_1__)
        auto held = [](__m128d at) { return at; };
#else
        auto held = [&](__m128d at) { return _mm_min_pd(_mm_max_pd(at, _mm_set1_pd(-1.0)), _mm_add_pd(whole, one)); };
#endif
        const __m128d lead = _mm_sub_pd(_mm_mul_pd(_mm_sub_pd(leadEdge, base), inverse), spread);
        const __m128d leadEnd = _mm_sub_pd(none, Floor(_mm_sub_pd(none, held(lead))));
        const __m128d trail = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(trailEdge, base), inverse), spread);
        const __m128d trailStart = _mm_add_pd(Floor(held(trail)), one);
        // A lane with no run at a row's start (or end) leaves none out there.
        const __m128d leads = _mm_and_pd(_mm_min_pd(_mm_max_pd(leadEnd, none), whole), leadMask);
        const __m128d trailsHeld = _mm_min_pd(_mm_max_pd(trailStart, none), whole);
        const __m128d trails = _mm_or_pd(_mm_and_pd(trailMask, trailsHeld), _mm_andnot_pd(trailMask, whole));
        first = static_cast<int32_t>(_mm_cvtsd_f64(_mm_max_sd(leads, _mm_unpackhi_pd(leads, leads))));
        end = static_cast<int32_t>(_mm_cvtsd_f64(_mm_min_sd(trails, _mm_unpackhi_pd(trails, trails))));
      }

      __m128d inverse, absInverse;
      __m128d leadEdge = _mm_setzero_pd(), trailEdge = _mm_setzero_pd();
      __m128d leadMask = _mm_castsi128_pd(_mm_set1_epi32(-1)), trailMask = _mm_castsi128_pd(_mm_set1_epi32(-1));
    };

    static __m128d Mask(bool low, bool high) {
      return _mm_castsi128_pd(_mm_setr_epi32(-static_cast<int32_t>(low), -static_cast<int32_t>(low),
                                             -static_cast<int32_t>(high), -static_cast<int32_t>(high)));
    }

    // The walk of u and v about the box.
    WalkPair BoxWalk() const {
      WalkPair walk(u.step, v.step);
      walk.leadEdge = _mm_setr_pd(u.leadEdge, v.leadEdge);
      walk.trailEdge = _mm_setr_pd(u.trailEdge, v.trailEdge);
      walk.leadMask = Mask(u.leads, v.leads);
      walk.trailMask = Mask(u.trails, v.trails);
      return walk;
    }

    // The walk of s + t and s - t about the box's diagonals. The texels i,
    // i + 1 and j, j + 1 a pixel reads have i + j of at most floor(s + t)
    // + 1 and at least floor(s + t) - 2, and i - j of at most floor(s - t)
    // + 2 and at least floor(s - t) - 1 (i and j the floors of s and t less
    // half a texel, whose floors add up to one of floor(s + t - 1) and the
    // one below it, and differ by floor(s - t) or the one above it): so
    // all four lie before a diagonal's low end where s + t is below
    // sumLow - 1 or s - t below differenceLow - 2, and past its high end
    // where s + t is at least sumHigh + 3 or s - t at least
    // differenceHigh + 2. Without addressing in the way, all four then
    // have alpha 0.
    WalkPair DiagonalWalk() const {
      const double sumStep = double{u.step} + v.step, differenceStep = double{u.step} - v.step;
      WalkPair walk(sumStep, differenceStep);
      const OpaqueBox& opaque = draw.opaque;
      const double sumBefore = opaque.sumLow - 1.0, sumAfter = opaque.sumHigh + 3.0;
      const double differenceBefore = opaque.differenceLow - 2.0, differenceAfter = opaque.differenceHigh + 2.0;
      walk.leadEdge = _mm_setr_pd(sumStep > 0 ? sumBefore : sumAfter,
                                  differenceStep > 0 ? differenceBefore : differenceAfter);
      walk.trailEdge = _mm_setr_pd(sumStep > 0 ? sumAfter : sumBefore,
                                   differenceStep > 0 ? differenceAfter : differenceBefore);
      return walk;
    }

    const FastDraw& draw;
    bool boxed;
    Axis u;
    Axis v;
    bool boxWellInside;
    bool paired = boxed && !draw.opaque.IsEmpty() && u.step != 0 && v.step != 0;
    // Cut along the diagonals too where neither of their steps is 0.
    bool diagonal = paired && boxWellInside && double{u.step} + v.step != 0 && double{u.step} - v.step != 0;
    __m128d absStep = _mm_setr_pd(std::abs(double{u.step}), std::abs(double{v.step}));
    __m128d signs = _mm_setr_pd(1.0, -1.0);
    WalkPair box = BoxWalk();
    WalkPair diagonals = DiagonalWalk();
  };

  // ---- writing ---------------------------------------------------------------

  // Each pixel's alpha in the four 16-bit lanes of its channels.
  static I AlphaLanes(I lanes) { return V::ShuffleHi16(V::ShuffleLo16(lanes, 0xFF), 0xFF); }

  // The blends are called once a group of pixels from the kernels' inner
  // loops: a call that is not inlined costs more than the blend.
  struct Replace {
    [[gnu::always_inline]] I operator()(I source, I) const { return source; }
  };

  struct Over {
    [[gnu::always_inline]] I operator()(I source, I destination) const {
      const I alpha = V::Srli32(source, 24);
      if (V::AllOnes(V::CmpEq32(alpha, V::Splat(255)))) return source;
      if (V::AllOnes(V::CmpEq32(alpha, V::Zero()))) return destination;
      const I zero = V::Zero(), full = V::Splat16(255);
      auto half = [&](I s, I d) {
        const I a = AlphaLanes(s);
        return V::Add16(Mul255(s, a), Mul255(d, V::Sub16(full, a)));
      };
      return V::PackUs16(half(V::UnpackLo8(source, zero), V::UnpackLo8(destination, zero)),
                         half(V::UnpackHi8(source, zero), V::UnpackHi8(destination, zero)));
    }
  };

  struct Add {
    [[gnu::always_inline]] I operator()(I source, I destination) const {
      const I zero = V::Zero();
      auto half = [&](I s, I d) { return V::Add16(Mul255(s, AlphaLanes(s)), d); };
      return V::PackUs16(half(V::UnpackLo8(source, zero), V::UnpackLo8(destination, zero)),
                         half(V::UnpackHi8(source, zero), V::UnpackHi8(destination, zero)));
    }
  };

  struct Sum {
    [[gnu::always_inline]] I operator()(I source, I destination) const { return V::AddsU8(source, destination); }
  };

  // The stage, the alpha test and the blend over the span's pixels, N at a
  // time; lanes past the span are neither read from the target nor written.
  // Whether there is a stage to apply and an alpha test to pass is settled
  // once for the span.
  template <typename Texels, typename Blend>
  static void Write(const FastSpan& span, const Texels& texels, Blend blend) {
    Write(span, texels, blend, 0, span.count);
  }

  // The same over the span's pixels [first, end).
  template <typename Texels, typename Blend>
  static void Write(const FastSpan& span, const Texels& texels, Blend blend, int32_t first, int32_t end) {
    WithWriting(*span.draw, [&](auto tested, auto staged) {
      WriteRun<tested, staged>(WriterOf(*span.draw, texels), blend, span.target, first, end);
    });
  }

  // Calls with(tested, staged), each a std::bool_constant: whether the
  // draw's pixels pass an alpha test, and whether it has a stage to apply.
  template <typename With>
  static void WithWriting(const FastDraw& draw, With&& with) {
    const bool staged = draw.scale != 0xFFFFFFFFu || draw.fromTexel != 0xFFFFFFFFu || draw.fixed != 0;
    if (draw.alphaAbove >= 0) {
      staged ? with(std::true_type{}, std::true_type{}) : with(std::true_type{}, std::false_type{});
    } else {
      staged ? with(std::false_type{}, std::true_type{}) : with(std::false_type{}, std::false_type{});
    }
  }

  // What a span's groups share, in locals that stores to the target cannot
  // change.
  template <typename Texels>
  struct Writer {
    Texels texels;
    Stage stage;
    I written;
    I alphaAbove;
  };

  template <typename Texels>
  static Writer<Texels> WriterOf(const FastDraw& draw, const Texels& texels) {
    return {texels, Stage(draw), V::Splat(draw.written), V::Splat(static_cast<uint32_t>(draw.alphaAbove))};
  }

  // The pixels [first, end) of the row at `target`.
  template <bool kTested, bool kStaged, typename Texels, typename Blend>
  [[gnu::always_inline]] static void WriteRun(const Writer<Texels>& writer, Blend blend, uint32_t* target, int32_t first, int32_t end) {
    int32_t k = first;
    for (; k + N <= end; k += N) WriteGroup<kTested, kStaged>(writer, blend, target, k, N);
    if (k < end) WriteGroup<kTested, kStaged>(writer, blend, target, k, end - k);
  }

  template <bool kTested, bool kStaged, typename Texels, typename Blend>
  [[gnu::always_inline]] static void WriteGroup(const Writer<Texels>& writer, Blend blend, uint32_t* target, int32_t k,
                                                int32_t inside) {
    bool clear = false;  // every texel of alpha 0, which leaves the target as it is
    const I texel = writer.texels.At(k, inside, clear);
    if (clear) return;
    WriteTexels<kTested, kStaged>(writer, blend, target + k, texel, inside);
  }

  // The stage, the alpha test and the blend of the group's texels over the
  // first `inside` pixels at `at`.
  template <bool kTested, bool kStaged, typename Texels, typename Blend>
  [[gnu::always_inline]] static void WriteTexels(const Writer<Texels>& writer, Blend blend, uint32_t* at, I texel,
                                                 int32_t inside) {
    const I written = writer.written;
    const I colour = kStaged ? writer.stage(texel) : texel;
    I keep = V::Splat(0xFFFFFFFFu);
    if (kTested) {
      keep = V::CmpGt32(V::Srli32(colour, 24), writer.alphaAbove);
      if (inside < N) keep = V::And(keep, V::LanesBelow(inside));
      if (V::AllZero(keep)) return;
    }
    const I destination = inside == N ? V::Load(at) : V::LoadPart(at, inside);
    const I value = V::And(blend(colour, destination), written);
    // One select costs less than telling whether every lane passed.
    const I result = kTested ? V::Select(keep, value, destination) : value;
    if (inside == N) {
      V::Store(at, result);
    } else {
      V::StorePart(at, result, inside);
    }
  }

  // The kernels read the span and its draw from copies of their own: a store
  // to the target might be to the originals, which would then be read again
  // at every step.
  template <typename Texels>
  static void Draw(const FastSpan& given) {
    const FastDraw draw = *given.draw;
    FastSpan span = given;
    span.draw = &draw;
    WritePixels<Texels>(span, 0, span.count);
  }

  // Bilinear along an affine walk: the pixels that read only texels of
  // alpha 0 outside the opaque box are left out where that leaves the
  // target as it is, and those whose texels all lie inside the level are
  // read without addressing.
  static void DrawBilinear(const FastSpan& span) {
    BilinearRows(span, 1, [](int32_t, FastSpan&) {});
  }

  // The same for each row of a shape.
  static void BilinearShape(const FastShape& shape) {
    const ColourView target = shape.target;
    BilinearRows(shape.span, shape.count, [&](int32_t r, FastSpan& span) {
      const ShapeRow& row = shape.rows[r];
      span.target = reinterpret_cast<uint32_t*>(target.Row(row.y)) + row.x;
      span.count = row.count;
      span.s.base = row.s;
      span.t.base = row.t;
    });
  }

  // The `count` rows of a walk, each placed in the span by place(r, span)
  // from the first, with what the rows share worked out once.
  template <typename Place>
  static void BilinearRows(const FastSpan& given, int32_t count, Place place) {
    const FastDraw draw = *given.draw;
    FastSpan span = given;
    span.draw = &draw;
    const Showing showing(span);
    WithBlend(draw.writing, [&](auto blend) {
      WithWriting(draw, [&](auto tested, auto staged) {
        Writer<InteriorBilinear> interior = WriterOf(draw, InteriorBilinear(draw, showing.boxed));
        const Writer<AffineBilinear> affine = WriterOf(draw, AffineBilinear(span));
        // The rows' runs are worked out for some rows at a time before any
        // is drawn: apart from each other, their long chains of sums then
        // overlap instead of each holding up its row's drawing.
        struct Run {
          int32_t first, end;
          bool inside;
        };
        Run runs[kBoxRows];
        for (int32_t top = 0; top < count; top += kBoxRows) {
          const int32_t rows = std::min(kBoxRows, count - top);
          for (int32_t r = 0; r < rows; ++r) {
            place(top + r, span);
            showing.Of(span, runs[r].first, runs[r].end, runs[r].inside);
          }
          for (int32_t r = 0; r < rows; ++r) {
            const Run& run = runs[r];
            if (run.first >= run.end) continue;
            place(top + r, span);
            if (run.inside) {
              interior.texels.Place(span);
              WriteRun<tested, staged>(interior, blend, span.target, run.first, run.end);
            } else {
              WriteRun<tested, staged>(affine, blend, span.target, run.first, run.end);
            }
          }
        }
      });
    });
  }

  // ---- pairs -------------------------------------------------------------------
  // Two triangles side by side on a row, each part read from its own
  // triangle's walk: the group across the side they share takes its lanes
  // from both, each pixel from its own triangle, so that a short row costs
  // the groups of one run.

  // The group at pixel k of the left part, whose last `seam` pixels it
  // holds, and the right part's first ones after them, `inside` lanes in
  // all. The right part's walk is read from its own first pixel on.
  template <bool kTested, bool kStaged, typename Left, typename Right, typename Blend>
  [[gnu::always_inline]] static void WriteSeam(const Writer<Left>& left, const Right& right, Blend blend,
                                               uint32_t* target, int32_t k, int32_t seam, int32_t inside) {
    bool clearLeft = false, clearRight = false;
    const I fromLeft = left.texels.At(k, seam, clearLeft);
    const I fromRight = right.At(-seam, inside, clearRight);
    if (clearLeft && clearRight) return;
    // A part whose texels all have alpha 0 reads as 0, which leaves the
    // target as it is as leaving it out does.
    WriteTexels<kTested, kStaged>(left, blend, target + k, V::Select(V::LanesBelow(seam), fromLeft, fromRight), inside);
  }

  // A row of a pair: the left part's `split` pixels from `target`, then
  // the right part's `count`.
  template <bool kTested, bool kStaged, typename Left, typename Right, typename Blend>
  [[gnu::always_inline]] static void WritePairRow(const Writer<Left>& left, const Writer<Right>& right, Blend blend,
                                                  uint32_t* target, int32_t split, int32_t count) {
    int32_t k = 0;
    for (; k + N <= split; k += N) WriteGroup<kTested, kStaged>(left, blend, target, k, N);
    const int32_t seam = split - k;
    if (seam > 0) WriteSeam<kTested, kStaged>(left, right.texels, blend, target, k, seam, std::min(N, seam + count));
    WriteRun<kTested, kStaged>(right, blend, target + split, seam > 0 ? N - seam : 0, count);
  }

  // The pair's rows with t the same along each part: each part's texture
  // rows and weight between them given. Drawn with the alpha test and the
  // stage whether or not the draw has them (a test that passes every
  // alpha and a stage that passes the texel give the same bytes): their
  // leaner variants of the rows' code would cost the kernels around them
  // their inlining.
  static void RowBilinearPair(const FastPair& pair) {
    const FastDraw draw = *pair.left.draw;
    FastSpan left = pair.left, right = pair.right;
    left.draw = right.draw = &draw;
    const ColourView target = pair.target;
    auto place = [](const FastRow& from, float s, int32_t count, FastSpan& part) {
      part.s.base = s, part.count = count;
      part.row0 = from.row0, part.row1 = from.row1, part.weightV = from.weightV;
    };
    WithBlend(draw.writing, [&](auto blend) {
      for (int32_t r = 0; r < pair.count; ++r) {
        const PairRow& row = pair.rows[r];
        const int32_t split = row.split - row.x;
        place(pair.leftRows[r], row.sLeft, split, left);
        place(pair.rightRows[r], row.sRight, row.end - row.split, right);
        uint32_t* at = reinterpret_cast<uint32_t*>(target.Row(row.y)) + row.x;
        WritePairRow<true, true>(WriterOf(draw, RowBilinear(left)), WriterOf(draw, RowBilinear(right)), blend, at,
                                 split, right.count);
      }
    });
  }

  template <typename Texels>
  static void WritePixels(const FastSpan& span, int32_t first, int32_t end) {
    const Texels texels(span);
    WithBlend(span.draw->writing, [&](auto blend) { Write(span, texels, blend, first, end); });
  }

  // Calls write(blend) with the blend of `writing`.
  template <typename WriteWith>
  static void WithBlend(Writing writing, WriteWith&& write) {
    switch (writing) {
      case Writing::Over: write(Over{}); return;
      case Writing::Add: write(Add{}); return;
      case Writing::Sum: write(Sum{}); return;
      default: write(Replace{}); return;
    }
  }

  // The texels themselves, with the bits the target keeps.
  static void CopyRun(const FastSpan& span) {
    CopyTexels(span.target, span.run, span.count, V::Splat(span.draw->alphaOr), V::Splat(span.draw->written));
  }

  static void CopyTexels(uint32_t* target, const uint32_t* run, int32_t count, I alphaOr, I written) {
    int32_t k = 0;
    for (; k + N <= count; k += N) V::Store(target + k, V::And(V::Or(V::Load(run + k), alphaOr), written));
    if (k < count) {
      const int32_t inside = count - k;
      V::StorePart(target + k, V::And(V::Or(V::LoadPart(run + k, inside), alphaOr), written), inside);
    }
  }

  // ---- boxes -----------------------------------------------------------------
  // A box's rows drawn one after another with what their first row worked
  // out: the draw's constants, the blend, and for row bilinear the texel
  // columns and their weights.

  static void CopyBox(const FastBox& box) {
    const I alphaOr = V::Splat(box.span.draw->alphaOr), written = V::Splat(box.span.draw->written);
    for (int32_t r = 0; r < box.count; ++r) {
      CopyTexels(box.rows[r].target, box.rows[r].run, box.span.count, alphaOr, written);
    }
  }

  static void OneToOneBox(const FastBox& box) {
    const FastDraw draw = *box.span.draw;
    FastSpan span = box.span;
    span.draw = &draw;
    WithBlend(draw.writing, [&](auto blend) {
      for (int32_t r = 0; r < box.count; ++r) {
        span.target = box.rows[r].target;
        span.run = box.rows[r].run;
        Write(span, OneToOne(span), blend);
      }
    });
  }

  // Columns of the span at a time whose texture rows, lerped along the row,
  // are kept for the rows below that read them again.
  static constexpr int32_t kCachedColumns = 256;

  // Where each group of pixels [first, first + count) of the span reads a
  // texture row, the same on every row: its columns i0 and i1 (as offsets
  // from a window's first column where the group reads a window of texels),
  // and the weights between them.
  struct Columns {
    explicit Columns(const FastSpan& span, int32_t first, int32_t count) : count(count) {
      const FastDraw& draw = *span.draw;
      for (int32_t k = 0; k < count; k += N) {
        const int32_t g = k / N;
        I weightU;
        const I i = Coordinate(span.s, first + k, weightU);
        I i0 = Address(i, draw.width, draw.wrapMaskU);
        I i1 = Address(V::Add32(i, V::Splat(1)), draw.width, draw.wrapMaskU);
        window[g] = -1;
        if (int32_t start; draw.wrapMaskU < 0 && V::Window(i0, i1, span.s.step >= 0, draw.width, start)) {
          window[g] = start;
          i0 = V::Sub32(i0, V::Splat(static_cast<uint32_t>(start)));
          i1 = V::Sub32(i1, V::Splat(static_cast<uint32_t>(start)));
        }
        neighbours[g] = V::AllOnes(V::CmpEq32(i1, V::Add32(i0, V::Splat(1))));
        left[g] = i0;
        right[g] = i1;
        SpreadWeights(weightU, weightLow[g], weightHigh[g]);
      }
    }
    int32_t count;
    int32_t window[kCachedColumns / N];  // -1 where the group gathers its texels
    bool neighbours[kCachedColumns / N];
    I left[kCachedColumns / N];
    I right[kCachedColumns / N];
    I weightLow[kCachedColumns / N];
    I weightHigh[kCachedColumns / N];
  };

  // One texture row lerped between its columns i0 and i1 with the weights
  // along the row: each pixel's channels in 16-bit lanes, the low and the
  // high half of each vector apart, as Bilinear lerps them. `clear` where
  // every texel the group reads has alpha 0.
  struct LerpedRow {
    const uint32_t* texels = nullptr;
    I lanes[kCachedColumns / N][2];
    bool clear[kCachedColumns / N];
  };

  // The row at `texels` lerped at the columns.
  static void LerpRow(const FastDraw& draw, const Columns& columns, const uint32_t* texels, LerpedRow& out) {
    const I alphaOr = V::Splat(draw.alphaOr), zero = V::Zero();
    for (int32_t g = 0; g * N < columns.count; ++g) {
      I left, right;
      if (const int32_t start = columns.window[g]; start >= 0) {
        left = V::Or(V::FromWindow(texels + start, columns.left[g]), alphaOr);
        right = V::Or(V::FromWindow(texels + start, columns.right[g]), alphaOr);
      } else {
        RowCorners(texels, zero, columns.left[g], columns.right[g], columns.neighbours[g], alphaOr, left, right);
      }
      out.clear[g] = NoAlpha(V::Or(left, right));
      out.lanes[g][0] = Lerp(V::UnpackLo8(left, zero), V::UnpackLo8(right, zero), columns.weightLow[g]);
      out.lanes[g][1] = Lerp(V::UnpackHi8(left, zero), V::UnpackHi8(right, zero), columns.weightHigh[g]);
    }
    out.texels = texels;
  }

  // The lerped row of `texels`, lerped anew in place of one that does not
  // hold `keep` when neither holds it.
  static const LerpedRow& Lerped(const FastDraw& draw, const Columns& columns, const uint32_t* texels,
                                 const uint32_t* keep, LerpedRow (&rows)[2]) {
    for (const LerpedRow& row : rows) {
      if (row.texels == texels) return row;
    }
    LerpedRow& slot = rows[0].texels == keep ? rows[1] : rows[0];
    LerpRow(draw, columns, texels, slot);
    return slot;
  }

  // The texels of one row of the box from its two lerped texture rows: the
  // lerp between them, as Bilinear ends; with no weight on the second, the
  // first. Where every texel has alpha 0 and that leaves the target as it
  // is, `clear`: so it is where every texel both rows read has.
  struct BetweenRows {
    I At(int32_t k, int32_t, bool& clear) const {
      clear = clearLeaves && top->clear[k / N] && (oneRow || bottom->clear[k / N]);
      if (clear) return V::Zero();
      const I* above = top->lanes[k / N];
      I texel;
      if (oneRow) {
        texel = V::PackUs16(above[0], above[1]);
      } else {
        const I* below = bottom->lanes[k / N];
        texel = V::PackUs16(Lerp(above[0], below[0], weightV), Lerp(above[1], below[1], weightV));
      }
      clear = clearLeaves && NoAlpha(texel);
      return texel;
    }
    const LerpedRow* top;
    const LerpedRow* bottom;
    bool oneRow;
    bool clearLeaves;
    I weightV;
  };

  static void RowBilinearBox(const FastBox& box) {
    const FastDraw draw = *box.span.draw;
    FastSpan span = box.span;
    span.draw = &draw;
    LerpedRow rows[2];
    WithBlend(draw.writing, [&](auto blend) {
      for (int32_t first = 0; first < box.span.count; first += kCachedColumns) {
        FastSpan part = span;
        part.count = box.span.count - first < kCachedColumns ? box.span.count - first : kCachedColumns;
        const Columns columns(span, first, part.count);
        rows[0].texels = rows[1].texels = nullptr;
        for (int32_t r = 0; r < box.count; ++r) {
          const FastRow& row = box.rows[r];
          const bool oneRow = row.weightV == 0;
          const LerpedRow& top = Lerped(draw, columns, row.row0, oneRow ? row.row0 : row.row1, rows);
          const LerpedRow& bottom = oneRow ? top : Lerped(draw, columns, row.row1, row.row0, rows);
          part.target = row.target + first;
          const I weightV = V::Splat16(static_cast<uint16_t>(row.weightV));
          Write(part, BetweenRows{&top, &bottom, oneRow, draw.clearLeaves, weightV}, blend);
        }
      }
    });
  }
};

}  // namespace
}  // namespace sys::gfx
