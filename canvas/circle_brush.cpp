#include "canvas/circle_brush.h"

#include <cstring>

#if !defined(CHROMBLE_BLEND_PORTABLE) && defined(__SSE2__)
#include <emmintrin.h>
#define CHROMBLE_CIRCLE_SSE2 1
#endif

#include "canvas/lock_filter.h"

namespace chromble::canvas {

void CircleBrush::stamp(PixelView pixels, int x, int y, const CirclePaint& paint, ConstPixelView lock) {
    if (paint.radius <= 0 || pixels.data == nullptr) return;
    if (!lock_fits(lock, pixels, "circle brush")) return;
    disc_.set_radius(paint.radius);

    // The lock test is hoisted out of the runs, so an unlocked stamp is a plain run write.
    if (!paint.additive) {
        const std::uint8_t colour[4] = {paint.color.r, paint.color.g, paint.color.b, paint.color.a};
        disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
            const std::size_t n = pixels.index(x_begin, py);
            const std::size_t count = static_cast<std::size_t>(x_end - x_begin);
            std::uint8_t* p = pixels.data + n;
            if (lock.data == nullptr) {
                std::size_t i = 0;
#if CHROMBLE_CIRCLE_SSE2
                // Four pixels per store: the plain loop is not vectorised at -O2.
                std::int32_t packed;
                std::memcpy(&packed, colour, 4);
                const __m128i four = _mm_set1_epi32(packed);
                for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * i), four);
#endif
                for (; i < count; ++i) std::memcpy(p + 4 * i, colour, 4);
                return;
            }
            const std::uint8_t* l = lock.data + n;
            for (std::size_t i = 0; i < count; ++i) {
                if (l[4 * i] == 1) std::memcpy(p + 4 * i, colour, 4);
            }
        });
        return;
    }

    table_.prepare(paint.color, paint.strength);
    // A stamp clear of the edges, without a lock, blends in one loop over the disc's chunks.
    const BlendTable::Path path = BlendTable::best_path();
    if (lock.data == nullptr && table_.linear() && chunks_.set(paint.radius, BlendTable::chunk_lanes(path)) &&
        chunks_.fits(x, y, pixels.width, pixels.height)) {
        chunks_.set_width(pixels.width);
        if (table_.apply_chunks(pixels.data + pixels.index(x, y), chunks_, path)) return;
    }
    disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
        const std::size_t n = pixels.index(x_begin, py);
        const std::size_t count = static_cast<std::size_t>(x_end - x_begin);
        std::uint8_t* p = pixels.data + n;
        if (lock.data == nullptr) {
            table_.apply_run(p, count);
            return;
        }
        const std::uint8_t* l = lock.data + n;
        for (std::size_t i = 0; i < count; ++i) {
            if (l[4 * i] == 1) table_.apply(p + 4 * i);
        }
    });
}

}  // namespace chromble::canvas
