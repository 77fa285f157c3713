#pragma once
// The additive circle brush's per-channel lookup: for a paint colour and strength, the byte
// each of the 256 possible channel values becomes. Built once per colour/strength, so a stamp
// pays one table read per channel instead of float work per pixel.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/math/color.h"

#if !defined(CHROMBLE_BLEND_PORTABLE) && defined(__SSE2__)
#include <emmintrin.h>
#define CHROMBLE_BLEND_SSE2 1
#endif

namespace chromble::canvas {

class BlendTable {
public:
    // Rebuilds the table for blending toward `color` with `strength` (mix_byte with the
    // factors of toward_factors). Does nothing when both are unchanged since the last call.
    void prepare(engine::Color32 color, float strength);

    // The value channel `channel` (0 = R, 1 = G, 2 = B, 3 = A) takes when it held `value`.
    // Only meaningful after prepare().
    std::uint8_t blended(int channel, std::uint8_t value) const {
        return values_[static_cast<std::size_t>(channel)][value];
    }

    // Blends the four channels of the pixel at `pixel` in place.
    void apply(std::uint8_t* pixel) const {
        pixel[0] = values_[0][pixel[0]];
        pixel[1] = values_[1][pixel[1]];
        pixel[2] = values_[2][pixel[2]];
        pixel[3] = values_[3][pixel[3]];
    }

    // Blends `count` consecutive pixels starting at `pixels`.
    void apply_run(std::uint8_t* pixels, std::size_t count) const {
#if CHROMBLE_BLEND_SSE2
        // Four pixels at a time as (v * scale + offset) >> 8 in 16-bit lanes, where prepare()
        // found such a form that gives exactly the table's byte for every value.
        if (linear_) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i scale = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_.data()));
            const __m128i offset = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_.data()));
            for (; count >= 4; count -= 4, pixels += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
                __m128i low = _mm_unpacklo_epi8(v, zero);
                __m128i high = _mm_unpackhi_epi8(v, zero);
                low = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(low, scale), offset), 8);
                high = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(high, scale), offset), 8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(low, high));
            }
        }
#endif
        const std::uint8_t* r = values_[0].data();
        const std::uint8_t* g = values_[1].data();
        const std::uint8_t* b = values_[2].data();
        const std::uint8_t* a = values_[3].data();
        for (std::size_t i = 0; i < count; ++i, pixels += 4) {
            pixels[0] = r[pixels[0]];
            pixels[1] = g[pixels[1]];
            pixels[2] = b[pixels[2]];
            pixels[3] = a[pixels[3]];
        }
    }

    // True when apply_run may use the 16-bit form (see prepare()).
    bool linear() const { return linear_; }

private:
    // Looks for scale and offset per channel with (v * scale + offset) >> 8 equal to the
    // table at every v and no 16-bit overflow; sets linear_ when all four channels have one.
    void find_linear_form();

    std::array<std::array<std::uint8_t, 256>, 4> values_{};
    // Per channel, repeated for the two pixels a 16-bit register holds: R, G, B, A, R, G, B, A.
    std::array<std::uint16_t, 8> scale_{};
    std::array<std::uint16_t, 8> offset_{};
    bool linear_ = false;
    engine::Color32 color_{};
    std::uint32_t strength_bits_ = 0;  // compared bitwise, so a NaN strength is cached too
    bool built_ = false;
};

}  // namespace chromble::canvas
