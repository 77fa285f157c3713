#pragma once
// The walk that joins two pointer positions of a stroke: an integer (Bresenham) line from
// start to end on which every (spacing + 1)-th visited point gets a stamp, spacing being
// brushSize / 2 rounded down. The circle brush, the shape brush and the pattern all join
// their strokes with this one walk.
//
//   walk_line(previous, current, brushSize, [&](int x, int y) { brush.stamp(pixels, x, y, paint); });

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/vector.h"

namespace chromble::canvas {

// A canvas position to a pixel coordinate: truncation toward zero, saturated to the int
// range so no float can make the conversion undefined. NaN gives 0.
inline int truncate_to_pixel(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Walks the integer line from trunc(start) to trunc(end) and calls stamp(x, y) on its rhythm.
//
// start, end:  positions in canvas pixels (floats, truncated toward zero). A position that is
//              not finite walks nothing.
// brush_size:  the stamp rhythm: a counter starts at 0 and counts every visited point, the
//              first one included; when it exceeds brush_size / 2 (rounded down) the point is
//              stamped and the counter restarts. So with brush_size 0 or 1 every point is
//              stamped, otherwise the first point is not (the previous stamp covered it) and
//              the end point only when it falls on the rhythm. Size 10 from (0, 10) to (20, 10)
//              stamps x = 5, 11, 17.
// stamp:       callable as stamp(int x, int y); it may paint anything, the walk does not care.
template <typename Stamp>
void walk_line(engine::Vec2 start, engine::Vec2 end, int brush_size, Stamp&& stamp) {
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y)) {
        return;
    }
    // 64-bit so the error terms cannot overflow even for saturated end points.
    std::int64_t x0 = truncate_to_pixel(start.x);
    std::int64_t y0 = truncate_to_pixel(start.y);
    const std::int64_t x1 = truncate_to_pixel(end.x);
    const std::int64_t y1 = truncate_to_pixel(end.y);

    const std::int64_t sx = x1 - x0 > 0 ? 1 : -1;
    const std::int64_t sy = y1 - y0 > 0 ? 1 : -1;
    const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const std::int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
    std::int64_t err = dx - dy;
    const int spacing = brush_size >> 1;
    int counter = 0;

    for (;;) {
        if (++counter > spacing) {
            stamp(static_cast<int>(x0), static_cast<int>(y0));
            counter = 0;
        }
        const bool at_end = x0 == x1 && y0 == y1;
        const std::int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x0 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y0 += sy;
        }
        if (at_end) return;
    }
}

}  // namespace chromble::canvas
