#pragma once
// Axis-aligned rectangles in screen pixels or normalised viewport units; origin bottom left.

#include <algorithm>

#include "engine/math/vector.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
};

// Whole pixels (or texels) x0..x1-1, y0..y1-1; empty when either side has no pixel.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    constexpr bool operator==(const PixelRect&) const = default;
    constexpr bool empty() const { return x0 >= x1 || y0 >= y1; }
    constexpr int width() const { return x1 - x0; }
    constexpr int height() const { return y1 - y0; }
    constexpr long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    // The smallest rectangle holding both; an empty side is ignored.
    constexpr PixelRect united(const PixelRect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    constexpr PixelRect intersected(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    constexpr bool intersects(const PixelRect& o) const { return !intersected(o).empty(); }
};

}  // namespace engine
