#include "engine/render/red_blue_swap.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

std::uint32_t swapped(std::uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }

#if defined(__x86_64__) && defined(__GNUC__)
// One byte shuffle per eight pixels where the processor has AVX2: the SSE2 masks and shifts
// reach half a copy's speed, this comes close to a copy. Returns the pixels done.
[[gnu::target("avx2")]] std::size_t swap_avx2(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                           2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const auto* in = reinterpret_cast<const __m256i*>(from + 4 * i);
        auto* out = reinterpret_cast<__m256i*>(to + 4 * i);
        const __m256i a = _mm256_loadu_si256(in), b = _mm256_loadu_si256(in + 1);
        _mm256_storeu_si256(out, _mm256_shuffle_epi8(a, order));
        _mm256_storeu_si256(out + 1, _mm256_shuffle_epi8(b, order));
    }
    return i;
}

bool have_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

}  // namespace

void copy_swapping_red_blue(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
    std::size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (have_avx2()) i = swap_avx2(from, to, pixels);
#endif
#if defined(__SSE2__)
    // Four pixels a step with SSE2 masks and shifts (every x86-64 has them), for what AVX2 left
    // or a processor without it: the pixel-at-a-time loop does not vectorise at -O2, and took
    // 15 % of a window's fill drag.
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    const auto swap4 = [&](__m128i p) {
        return _mm_or_si128(_mm_and_si128(p, keep),
                            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                         _mm_slli_epi32(_mm_and_si128(p, low), 16)));
    };
    for (; i + 4 <= pixels; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i),
                         swap4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i))));
#endif
    for (; i < pixels; ++i) {
        std::uint32_t p;
        std::memcpy(&p, from + 4 * i, 4);
        p = swapped(p);
        std::memcpy(to + 4 * i, &p, 4);
    }
}

}  // namespace engine
