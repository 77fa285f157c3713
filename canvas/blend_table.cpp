#include "canvas/blend_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if !defined(CHROMBLE_BLEND_PORTABLE) && defined(__SSE2__)
#include <immintrin.h>
#define CHROMBLE_BLEND_SSE2 1
#endif

#include "canvas/blend.h"

namespace chromble::canvas {

namespace {

#if CHROMBLE_BLEND_SSE2
// (v * scale + offset) >> 8 per channel in 16-bit lanes; prepare() checked it against the
// table for every value, and that nothing overflows.
__m128i blend_four(__m128i v, __m128i scale, __m128i offset) {
    const __m128i zero = _mm_setzero_si128();
    __m128i low = _mm_unpacklo_epi8(v, zero);
    __m128i high = _mm_unpackhi_epi8(v, zero);
    low = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(low, scale), offset), 8);
    high = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(high, scale), offset), 8);
    return _mm_packus_epi16(low, high);
}

// Returns the pixels left over (fewer than four).
std::size_t run_sse2(std::uint8_t* pixels, std::size_t count, const std::uint16_t* scale_lanes,
                     const std::uint16_t* offset_lanes) {
    const __m128i scale = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_lanes));
    const __m128i offset = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_lanes));
    for (; count >= 4; count -= 4, pixels += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), blend_four(v, scale, offset));
    }
    return count;
}

[[gnu::target("avx2")]] inline __m256i blend_eight(__m256i v, __m256i scale, __m256i offset) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i low = _mm256_unpacklo_epi8(v, zero);
    __m256i high = _mm256_unpackhi_epi8(v, zero);
    low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(low, scale), offset), 8);
    high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(high, scale), offset), 8);
    return _mm256_packus_epi16(low, high);
}

// The same eight pixels a time: a stamp's rows are short, so halving the instructions per
// pixel is what takes an r=32 stamp under a microsecond (bench: circle/r32/additive/stroke).
// The 128-bit halves work alike, so the per-channel lanes repeat in both.
[[gnu::target("avx2")]] std::size_t run_avx2(std::uint8_t* pixels, std::size_t count,
                                             const std::uint16_t* scale_lanes, const std::uint16_t* offset_lanes) {
    const __m256i scale =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_lanes)));
    const __m256i offset =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_lanes)));
    for (; count >= 8; count -= 8, pixels += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), blend_eight(v, scale, offset));
    }
    return run_sse2(pixels, count, scale_lanes, offset_lanes);
}

// A disc's chunks (see DiscChunks): whole ones first, then the masked ones, whose masked-off
// lanes get back the value they hold.
void chunks_sse2(std::uint8_t* centre, const DiscChunks& chunks, const std::uint16_t* scale_lanes,
                 const std::uint16_t* offset_lanes) {
    const __m128i scale = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_lanes));
    const __m128i offset = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_lanes));
    const std::ptrdiff_t* whole = chunks.whole_offsets().data();
    for (std::size_t i = 0, n = chunks.whole_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m128i*>(centre + whole[i]);
        _mm_storeu_si128(p, blend_four(_mm_loadu_si128(p), scale, offset));
    }
    const std::ptrdiff_t* masked = chunks.masked_offsets().data();
    const auto* masks = reinterpret_cast<const __m128i*>(chunks.masks().data());
    for (std::size_t i = 0, n = chunks.masked_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m128i*>(centre + masked[i]);
        const __m128i v = _mm_loadu_si128(p);
        const __m128i m = _mm_loadu_si128(masks + i);
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(m, blend_four(v, scale, offset)), _mm_andnot_si128(m, v)));
    }
}

[[gnu::target("avx2")]] void chunks_avx2(std::uint8_t* centre, const DiscChunks& chunks,
                                         const std::uint16_t* scale_lanes, const std::uint16_t* offset_lanes) {
    const __m256i scale =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_lanes)));
    const __m256i offset =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_lanes)));
    const std::ptrdiff_t* whole = chunks.whole_offsets().data();
    for (std::size_t i = 0, n = chunks.whole_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m256i*>(centre + whole[i]);
        _mm256_storeu_si256(p, blend_eight(_mm256_loadu_si256(p), scale, offset));
    }
    const std::ptrdiff_t* masked = chunks.masked_offsets().data();
    const auto* masks = reinterpret_cast<const __m256i*>(chunks.masks().data());
    for (std::size_t i = 0, n = chunks.masked_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m256i*>(centre + masked[i]);
        const __m256i v = _mm256_loadu_si256(p);
        _mm256_storeu_si256(p, _mm256_blendv_epi8(v, blend_eight(v, scale, offset), _mm256_loadu_si256(masks + i)));
    }
}
#endif

}  // namespace

BlendTable::Path BlendTable::best_path() {
    static const Path best = can_run(Path::avx2) ? Path::avx2 : can_run(Path::sse2) ? Path::sse2 : Path::table;
    return best;
}

bool BlendTable::can_run(Path path) {
#if CHROMBLE_BLEND_SSE2
    if (path == Path::avx2) return __builtin_cpu_supports("avx2");
    return true;
#else
    return path == Path::table;
#endif
}

void BlendTable::apply_run(std::uint8_t* pixels, std::size_t count, Path path) const {
#if CHROMBLE_BLEND_SSE2
    if (linear_ && path != Path::table) {
        const std::size_t done = count - (path == Path::avx2 ? run_avx2(pixels, count, scale_.data(), offset_.data())
                                                             : run_sse2(pixels, count, scale_.data(), offset_.data()));
        pixels += 4 * done;
        count -= done;
    }
#else
    (void)path;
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

int BlendTable::chunk_lanes(Path path) {
    switch (path) {
        case Path::avx2: return 8;
        case Path::sse2: return 4;
        case Path::table: return 0;
    }
    return 0;
}

bool BlendTable::apply_chunks(std::uint8_t* centre, const DiscChunks& chunks, Path path) const {
    if (!linear_ || chunks.lanes() != chunk_lanes(path) || !can_run(path)) return false;
#if CHROMBLE_BLEND_SSE2
    if (path == Path::avx2) {
        chunks_avx2(centre, chunks, scale_.data(), offset_.data());
        return true;
    }
    if (path == Path::sse2) {
        chunks_sse2(centre, chunks, scale_.data(), offset_.data());
        return true;
    }
#else
    (void)centre;
#endif
    return false;
}

void BlendTable::prepare(engine::Color32 color, float strength) {
    const auto bits = std::bit_cast<std::uint32_t>(strength);
    if (built_ && color == color_ && bits == strength_bits_) return;
    color_ = color;
    strength_bits_ = bits;
    built_ = true;

    const TowardFactors t = toward_factors(color.a, strength);
    const std::uint8_t target[4] = {color.r, color.g, color.b, color.a};
    const float factor[4] = {t.rgb, t.rgb, t.rgb, t.alpha};
    for (std::size_t k = 0; k < 4; ++k) {
        for (int v = 0; v < 256; ++v) {
            values_[k][static_cast<std::size_t>(v)] = mix_byte(static_cast<std::uint8_t>(v), target[k], factor[k]);
        }
    }
    find_linear_form();
}

void BlendTable::find_linear_form() {
    // The blend is close to v * (1 - t) + target * t, so only scales near 256 * (1 - t) can
    // work; each is checked against all 256 table entries, so the form is exact or unused.
    linear_ = false;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::array<std::uint8_t, 256>& table = values_[k];
        // The table's own slope over the whole range, in 1/256 steps.
        const int guess = (static_cast<int>(table[255]) - static_cast<int>(table[0])) * 256 / 255;
        bool found = false;
        for (int scale = guess - 2; scale <= guess + 2 && !found; ++scale) {
            if (scale < 0 || scale > 256) continue;
            // (v * scale + offset) >> 8 == table[v]  <=>  offset in [256 t - v s, 256 t + 255 - v s].
            int low = 0;
            int high = 65535;
            for (int v = 0; v < 256 && low <= high; ++v) {
                const int base = 256 * table[static_cast<std::size_t>(v)] - v * scale;
                low = std::max(low, base);
                high = std::min(high, base + 255);
            }
            if (low > high || 255 * scale + low > 65535) continue;
            scale_[k] = scale_[k + 4] = static_cast<std::uint16_t>(scale);
            offset_[k] = offset_[k + 4] = static_cast<std::uint16_t>(low);
            found = true;
        }
        if (!found) return;
    }
    linear_ = true;
}

}  // namespace chromble::canvas
