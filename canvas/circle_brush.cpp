#include "canvas/circle_brush.h"

#include <cstring>

#include "canvas/lock_filter.h"

namespace chromble::canvas {

void CircleBrush::stamp(PixelView pixels, int x, int y, const CirclePaint& paint, ConstPixelView lock) {
    if (paint.radius <= 0 || pixels.data == nullptr) return;
    if (!lock_fits(lock, pixels, "circle brush")) return;
    disc_.set_radius(paint.radius);

    if (!paint.additive) {
        const std::uint8_t colour[4] = {paint.color.r, paint.color.g, paint.color.b, paint.color.a};
        disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
            std::size_t n = pixels.index(x_begin, py);
            for (int px = x_begin; px < x_end; ++px, n += 4) {
                if (lock_allows(lock, n)) std::memcpy(pixels.data + n, colour, 4);
            }
        });
        return;
    }

    table_.prepare(paint.color, paint.strength);
    disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
        std::size_t n = pixels.index(x_begin, py);
        for (int px = x_begin; px < x_end; ++px, n += 4) {
            if (lock_allows(lock, n)) table_.apply(pixels.data + n);
        }
    });
}

}  // namespace chromble::canvas
