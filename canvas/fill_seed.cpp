/*
 * Finds the pixel nearest a point, within a circular reach, whose fourth mask byte is zero.
 */
#include "canvas/fill_seed.h"

#include <algorithm>
#include <cstdint>

namespace chromble::canvas {

std::optional<SeedPoint> nearest_clear_seed(ConstPixelView mask, int x, int y, int reach) {
    // A point outside the mask comes back unchanged, still out of bounds.
    if (!mask.data || !mask.contains(x, y)) return SeedPoint{x, y};
    auto clear = [&](int px, int py) { return mask.data[mask.index(px, py) + 3] == 0; };
    if (reach <= 0 || clear(x, y)) return SeedPoint{x, y};
    std::optional<SeedPoint> best;
    // Reach 5 gives 26, so offset (3, 4), squared distance 25, still qualifies.
    std::int64_t bestDistance = std::int64_t{reach} * reach + 1;
    const int y0 = std::max(0, y - reach), y1 = std::min(mask.height - 1, y + reach);
    const int x0 = std::max(0, x - reach), x1 = std::min(mask.width - 1, x + reach);
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            const std::int64_t dx = px - x, dy = py - y, d = dx * dx + dy * dy;
            // Ties keep the first pixel in row order.
            if (d < bestDistance && clear(px, py)) {
                bestDistance = d;
                best = SeedPoint{px, py};
            }
        }
    // Empty if the circle holds no clear pixel.
    return best;
}

}  // namespace chromble::canvas
