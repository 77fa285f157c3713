#pragma once
// The lock test of the round stamps: with a lock mask present, a pixel may be painted only
// when the first byte of its 4-byte slot in the mask is 1. An absent mask (null data)
// confines nothing.

#include <cstddef>
#include <cstdint>

#if !defined(CHROMBLE_BLEND_PORTABLE) && defined(__SSE2__)
#include <immintrin.h>
#define CHROMBLE_LOCK_SSE2 1
#endif

#include "canvas/pixel_view.h"
#include "engine/core/log.h"

namespace chromble::canvas {

// A present lock mask must have the canvas's size; anything else would read past it. Logs
// the error and returns false, so the stamp paints nothing rather than reading garbage.
inline bool lock_fits(ConstPixelView lock, const PixelView& pixels, const char* who) {
    if (lock.data == nullptr || (lock.width == pixels.width && lock.height == pixels.height)) return true;
    engine::log::error("CANVAS: ", who, ": lock mask is ", lock.width, "x", lock.height, " but the canvas is ",
                       pixels.width, "x", pixels.height, "; nothing painted");
    return false;
}

#if CHROMBLE_LOCK_SSE2
// The lock test of four (eight) pixels at once, as a lane mask for the stamp kernels: all ones
// in each 32-bit lane whose slot's first byte (the low byte, x86 being little-endian) is 1.
// `slots` points at the lock slots of the same pixels.
inline __m128i lock_lanes_sse2(const std::uint8_t* slots) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slots));
    return _mm_cmpeq_epi32(_mm_and_si128(v, _mm_set1_epi32(0xFF)), _mm_set1_epi32(1));
}

// `painted` in the lanes `lanes` has on, `v` in the others (SSE2 has no byte blend).
inline __m128i select_sse2(__m128i lanes, __m128i painted, __m128i v) {
    return _mm_or_si128(_mm_and_si128(lanes, painted), _mm_andnot_si128(lanes, v));
}

[[gnu::target("avx2")]] inline __m256i lock_lanes_avx2(const std::uint8_t* slots) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots));
    return _mm256_cmpeq_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0xFF)), _mm256_set1_epi32(1));
}
#endif

}  // namespace chromble::canvas
