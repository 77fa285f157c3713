#include "canvas/circle_brush.h"

#include <cstring>

#include "canvas/lock_filter.h"  // also says whether SSE2 is built (CHROMBLE_LOCK_SSE2)

namespace chromble::canvas {

namespace {

#if CHROMBLE_LOCK_SSE2
// An overwrite by the disc's chunks (see DiscChunks): whole chunks take the colour, masked
// ones keep what their masked-off lanes hold. Under a lock (kLocked; `lock` is the centre's
// lock slot, the chunks' slots lie at the chunks' own offsets) each lane's lock test joins
// the lane mask, so a refused pixel is written back as it is, like a masked-off lane.
template <bool kLocked>
void fill_chunks_sse2(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks, std::int32_t packed) {
    const __m128i colour = _mm_set1_epi32(packed);
    auto put = [&](std::ptrdiff_t offset, __m128i m) {
        auto* p = reinterpret_cast<__m128i*>(centre + offset);
        _mm_storeu_si128(p, select_sse2(m, colour, _mm_loadu_si128(p)));
    };
    for (const std::ptrdiff_t offset : chunks.whole_offsets()) {
        if constexpr (kLocked) {
            put(offset, lock_lanes_sse2(lock + offset));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(centre + offset), colour);
        }
    }
    const auto* masks = reinterpret_cast<const __m128i*>(chunks.masks().data());
    const std::ptrdiff_t* masked = chunks.masked_offsets().data();
    for (std::size_t i = 0, n = chunks.masked_offsets().size(); i < n; ++i) {
        __m128i m = _mm_loadu_si128(masks + i);
        if constexpr (kLocked) m = _mm_and_si128(m, lock_lanes_sse2(lock + masked[i]));
        put(masked[i], m);
    }
}

template <bool kLocked>
[[gnu::target("avx2")]] void fill_chunks_avx2(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks,
                                              std::int32_t packed) {
    const __m256i colour = _mm256_set1_epi32(packed);
    for (const std::ptrdiff_t offset : chunks.whole_offsets()) {
        auto* p = reinterpret_cast<__m256i*>(centre + offset);
        if constexpr (kLocked) {
            _mm256_storeu_si256(p, _mm256_blendv_epi8(_mm256_loadu_si256(p), colour, lock_lanes_avx2(lock + offset)));
        } else {
            _mm256_storeu_si256(p, colour);
        }
    }
    const auto* masks = reinterpret_cast<const __m256i*>(chunks.masks().data());
    const std::ptrdiff_t* masked = chunks.masked_offsets().data();
    for (std::size_t i = 0, n = chunks.masked_offsets().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m256i*>(centre + masked[i]);
        __m256i m = _mm256_loadu_si256(masks + i);
        if constexpr (kLocked) m = _mm256_and_si256(m, lock_lanes_avx2(lock + masked[i]));
        _mm256_storeu_si256(p, _mm256_blendv_epi8(_mm256_loadu_si256(p), colour, m));
    }
}

void fill_chunks(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks, std::int32_t packed,
                 BlendTable::Path path) {
    if (path == BlendTable::Path::avx2) {
        if (lock == nullptr) {
            fill_chunks_avx2<false>(centre, nullptr, chunks, packed);
        } else {
            fill_chunks_avx2<true>(centre, lock, chunks, packed);
        }
    } else if (lock == nullptr) {
        fill_chunks_sse2<false>(centre, nullptr, chunks, packed);
    } else {
        fill_chunks_sse2<true>(centre, lock, chunks, packed);
    }
}
#endif

}  // namespace

void CircleBrush::stamp(PixelView pixels, int x, int y, const CirclePaint& paint, ConstPixelView lock) {
    stamp(pixels, x, y, paint, lock, BlendTable::best_path());
}

void CircleBrush::stamp(PixelView pixels, int x, int y, const CirclePaint& paint, ConstPixelView lock,
                        BlendTable::Path path) {
    if (paint.radius <= 0 || pixels.data == nullptr) return;
    if (!lock_fits(lock, pixels, "circle brush")) return;
    stamp_disc(pixels, x, y, paint, lock, path);
    if (!paint.smooth) return;
    // The ring is a few pixels per row of the disc, mixed one by one; the disc keeps its paths.
    edge_.set_radius(paint.radius);
    const bool opaque = paint.color.a == 255;
    const float rgb = paint.additive ? paint.strength * (static_cast<float>(paint.color.a) / 255.0f) : 1.0f;
    const float alpha = !paint.additive ? 1.0f : opaque ? paint.strength : 0.0f;
    edge_.stamp(pixels, x, y, paint.color, rgb, alpha, lock);
}

void CircleBrush::stamp_disc(PixelView pixels, int x, int y, const CirclePaint& paint, ConstPixelView lock,
                             BlendTable::Path path) {
    disc_.set_radius(paint.radius);
    if (!BlendTable::can_run(path)) path = BlendTable::Path::table;
    // A stamp clear of the edges paints in one loop over the disc's chunks, with or without a
    // lock (the lock slots share the canvas's layout, so one offset finds both).
    const bool by_chunks = chunks_.set(paint.radius, BlendTable::chunk_lanes(path)) &&
                           chunks_.fits(x, y, pixels.width, pixels.height);
    if (by_chunks) chunks_.set_width(pixels.width);
    const std::size_t centre_index = by_chunks ? pixels.index(x, y) : 0;
    std::uint8_t* const centre = by_chunks ? pixels.data + centre_index : nullptr;
    const std::uint8_t* const lock_centre = by_chunks && lock.data != nullptr ? lock.data + centre_index : nullptr;

    // The lock test is hoisted out of the runs, so an unlocked stamp is a plain run write.
    if (!paint.additive) {
        const std::uint8_t colour[4] = {paint.color.r, paint.color.g, paint.color.b, paint.color.a};
#if CHROMBLE_LOCK_SSE2
        std::int32_t packed;
        std::memcpy(&packed, colour, 4);
        if (by_chunks) {
            fill_chunks(centre, lock_centre, chunks_, packed, path);
            return;
        }
#endif
        disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
            const std::size_t n = pixels.index(x_begin, py);
            const std::size_t count = static_cast<std::size_t>(x_end - x_begin);
            std::uint8_t* p = pixels.data + n;
            const std::uint8_t* l = lock.data == nullptr ? nullptr : lock.data + n;
            std::size_t i = 0;
#if CHROMBLE_LOCK_SSE2
            // Four pixels per store: the plain loop is not vectorised at -O2.
            const __m128i four = _mm_set1_epi32(packed);
            if (l == nullptr) {
                for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * i), four);
            } else {
                for (; i + 4 <= count; i += 4) {
                    auto* q = reinterpret_cast<__m128i*>(p + 4 * i);
                    const __m128i m = lock_lanes_sse2(l + 4 * i);
                    _mm_storeu_si128(q, select_sse2(m, four, _mm_loadu_si128(q)));
                }
            }
#endif
            if (l == nullptr) {
                for (; i < count; ++i) std::memcpy(p + 4 * i, colour, 4);
                return;
            }
            for (; i < count; ++i) {
                if (l[4 * i] == 1) std::memcpy(p + 4 * i, colour, 4);
            }
        });
        return;
    }

    table_.prepare(paint.color, paint.strength);
    if (by_chunks && table_.apply_chunks(centre, chunks_, path, lock_centre)) return;
    disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
        const std::size_t n = pixels.index(x_begin, py);
        table_.apply_run(pixels.data + n, lock.data == nullptr ? nullptr : lock.data + n,
                         static_cast<std::size_t>(x_end - x_begin), path);
    });
}

}  // namespace chromble::canvas
