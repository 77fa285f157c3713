#include "canvas/blend_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if !defined(CHROMBLE_BLEND_PORTABLE) && defined(__SSE2__)
#include <immintrin.h>
#define CHROMBLE_BLEND_SSE2 1
#endif

#include "canvas/blend.h"
#include "canvas/lock_filter.h"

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

// Returns the pixels left over (fewer than four). With kLocked, `lock` runs alongside `pixels`
// and a pixel its slot refuses keeps its value.
template <bool kLocked>
std::size_t run_sse2(std::uint8_t* pixels, const std::uint8_t* lock, std::size_t count,
                     const std::uint16_t* scale_lanes, const std::uint16_t* offset_lanes) {
    const __m128i scale = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_lanes));
    const __m128i offset = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_lanes));
    for (; count >= 4; count -= 4, pixels += 16, lock += kLocked ? 16 : 0) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        __m128i out = blend_four(v, scale, offset);
        if constexpr (kLocked) out = select_sse2(lock_lanes_sse2(lock), out, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), out);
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
template <bool kLocked>
[[gnu::target("avx2")]] std::size_t run_avx2(std::uint8_t* pixels, const std::uint8_t* lock, std::size_t count,
                                             const std::uint16_t* scale_lanes, const std::uint16_t* offset_lanes) {
    const __m256i scale =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_lanes)));
    const __m256i offset =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_lanes)));
    for (; count >= 8; count -= 8, pixels += 32, lock += kLocked ? 32 : 0) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
        __m256i out = blend_eight(v, scale, offset);
        if constexpr (kLocked) out = _mm256_blendv_epi8(v, out, lock_lanes_avx2(lock));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), out);
    }
    return run_sse2<kLocked>(pixels, lock, count, scale_lanes, offset_lanes);
}

// A disc's chunks (see DiscChunks): whole ones first, then the masked ones, whose masked-off
// lanes get back the value they hold. Under a lock (kLocked, `lock` the lock slot of the
// centre pixel; the mask has the canvas's layout, so a chunk's slots lie at the chunk's own
// offset) the lock test of each lane joins the lane mask: a refused lane is written back
// like a masked one, which keeps the stamp one flat loop instead of a test per pixel.
template <bool kLocked>
void chunks_sse2(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks,
                 const std::uint16_t* scale_lanes, const std::uint16_t* offset_lanes) {
    const __m128i scale = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_lanes));
    const __m128i offset = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_lanes));
    const std::ptrdiff_t* whole = chunks.whole_offsets().data();
    for (std::size_t i = 0, n = chunks.whole_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m128i*>(centre + whole[i]);
        const __m128i v = _mm_loadu_si128(p);
        __m128i out = blend_four(v, scale, offset);
        if constexpr (kLocked) out = select_sse2(lock_lanes_sse2(lock + whole[i]), out, v);
        _mm_storeu_si128(p, out);
    }
    const std::ptrdiff_t* masked = chunks.masked_offsets().data();
    const auto* masks = reinterpret_cast<const __m128i*>(chunks.masks().data());
    for (std::size_t i = 0, n = chunks.masked_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m128i*>(centre + masked[i]);
        const __m128i v = _mm_loadu_si128(p);
        __m128i m = _mm_loadu_si128(masks + i);
        if constexpr (kLocked) m = _mm_and_si128(m, lock_lanes_sse2(lock + masked[i]));
        _mm_storeu_si128(p, select_sse2(m, blend_four(v, scale, offset), v));
    }
}

template <bool kLocked>
[[gnu::target("avx2")]] void chunks_avx2(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks,
                                         const std::uint16_t* scale_lanes, const std::uint16_t* offset_lanes) {
    const __m256i scale =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(scale_lanes)));
    const __m256i offset =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(offset_lanes)));
    const std::ptrdiff_t* whole = chunks.whole_offsets().data();
    for (std::size_t i = 0, n = chunks.whole_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m256i*>(centre + whole[i]);
        const __m256i v = _mm256_loadu_si256(p);
        __m256i out = blend_eight(v, scale, offset);
        if constexpr (kLocked) out = _mm256_blendv_epi8(v, out, lock_lanes_avx2(lock + whole[i]));
        _mm256_storeu_si256(p, out);
    }
    const std::ptrdiff_t* masked = chunks.masked_offsets().data();
    const auto* masks = reinterpret_cast<const __m256i*>(chunks.masks().data());
    for (std::size_t i = 0, n = chunks.masked_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m256i*>(centre + masked[i]);
        const __m256i v = _mm256_loadu_si256(p);
        __m256i m = _mm256_loadu_si256(masks + i);
        if constexpr (kLocked) m = _mm256_and_si256(m, lock_lanes_avx2(lock + masked[i]));
        _mm256_storeu_si256(p, _mm256_blendv_epi8(v, blend_eight(v, scale, offset), m));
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
    apply_run(pixels, nullptr, count, path);
}

void BlendTable::apply_run(std::uint8_t* pixels, const std::uint8_t* lock, std::size_t count, Path path) const {
#if CHROMBLE_BLEND_SSE2
    if (linear_ && path != Path::table) {
        const std::uint16_t* s = scale_.data();
        const std::uint16_t* o = offset_.data();
        std::size_t left;
        if (lock == nullptr) {
            left = path == Path::avx2 ? run_avx2<false>(pixels, nullptr, count, s, o)
                                      : run_sse2<false>(pixels, nullptr, count, s, o);
        } else {
            left = path == Path::avx2 ? run_avx2<true>(pixels, lock, count, s, o)
                                      : run_sse2<true>(pixels, lock, count, s, o);
        }
        const std::size_t done = count - left;
        pixels += 4 * done;
        if (lock != nullptr) lock += 4 * done;
        count = left;
    }
#else
    (void)path;
#endif
    const std::uint8_t* r = values_[0].data();
    const std::uint8_t* g = values_[1].data();
    const std::uint8_t* b = values_[2].data();
    const std::uint8_t* a = values_[3].data();
    auto blend = [&](std::uint8_t* p) {
        p[0] = r[p[0]];
        p[1] = g[p[1]];
        p[2] = b[p[2]];
        p[3] = a[p[3]];
    };
    if (lock == nullptr) {
        for (std::size_t i = 0; i < count; ++i) blend(pixels + 4 * i);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (lock[4 * i] == 1) blend(pixels + 4 * i);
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

bool BlendTable::apply_chunks(std::uint8_t* centre, const DiscChunks& chunks, Path path,
                              const std::uint8_t* lock) const {
    if (!linear_ || chunks.lanes() != chunk_lanes(path) || !can_run(path)) return false;
#if CHROMBLE_BLEND_SSE2
    const std::uint16_t* s = scale_.data();
    const std::uint16_t* o = offset_.data();
    if (path == Path::avx2) {
        if (lock == nullptr) {
            chunks_avx2<false>(centre, nullptr, chunks, s, o);
        } else {
            chunks_avx2<true>(centre, lock, chunks, s, o);
        }
        return true;
    }
    if (path == Path::sse2) {
        if (lock == nullptr) {
            chunks_sse2<false>(centre, nullptr, chunks, s, o);
        } else {
            chunks_sse2<true>(centre, lock, chunks, s, o);
        }
        return true;
    }
#else
    (void)centre, (void)lock;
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
