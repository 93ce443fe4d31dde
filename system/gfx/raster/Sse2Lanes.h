#pragma once

// Loads and stores of the first one to three lanes of an SSE2 vector of
// 32-bit values, for the ends of spans; for the files compiled for SSE2.
#include <emmintrin.h>

#include <cstdint>

namespace sys::gfx::sse2 {

// The first `count` (1 to 3) values at `at` in the low lanes, the others 0.
inline __m128i LoadPart(const uint32_t* at, int32_t count) {
  const __m128i first = count == 1 ? _mm_cvtsi32_si128(static_cast<int32_t>(at[0]))
                                   : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
  return count == 3 ? _mm_unpacklo_epi64(first, _mm_cvtsi32_si128(static_cast<int32_t>(at[2]))) : first;
}

// The low `count` (1 to 3) lanes to `at`.
inline void StorePart(uint32_t* at, __m128i v, int32_t count) {
  if (count == 1) {
    at[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    return;
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at), v);
  if (count == 3) at[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
}

}  // namespace sys::gfx::sse2
