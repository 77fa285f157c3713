/*
 * Finds the inclusive box around the visible pixels and shifts the whole picture by whole pixels
 * until that box is centred, leaving an empty picture untouched.
 */
#include "tools/fit.h"

#include <algorithm>
#include <cstring>

namespace chromble::content {

std::optional<Bounds> drawn_bounds(const engine::Image& image, int threshold) {
    std::optional<Bounds> out;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3] <= threshold) continue;
            if (!out) {
                out = Bounds{x, y, x, y};
                continue;
            }
            out->min_x = std::min(out->min_x, x);
            out->max_x = std::max(out->max_x, x);
            out->min_y = std::min(out->min_y, y);
            out->max_y = std::max(out->max_y, y);
        }
    }
    return out;
}

void centre_drawing(engine::Image& image) {
    const auto b = drawn_bounds(image);
    if (!b) return;
    // A box 3 wide starting at 0 on a page 10 wide gives dx = 7 / 2 - 0 = 3, leaving 3 columns on
    // the left and 4 on the right.
    const int dx = (image.width - b->width()) / 2 - b->min_x;
    const int dy = (image.height - b->height()) / 2 - b->min_y;
    if (dx == 0 && dy == 0) return;
    // The shift writes into a cleared copy, since moving in place could overwrite pixels that are
    // still to be read.
    engine::Image moved = image;
    std::fill(moved.rgba.begin(), moved.rgba.end(), std::uint8_t{0});
    for (int y = 0; y < image.height; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= image.height) continue;
        for (int x = 0; x < image.width; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= image.width) continue;
            std::memcpy(moved.pixel(tx, ty), image.pixel(x, y), 4);
        }
    }
    image = std::move(moved);
}

}  // namespace chromble::content
