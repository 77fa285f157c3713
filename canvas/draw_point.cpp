/*
 * Both overloads check bounds before touching memory, then share one writer that stores the
 * channels in r, g, b, a order.
 */
#include "canvas/draw_point.h"

namespace chromble::canvas {

namespace {
void write(std::uint8_t* p, engine::Color32 c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}
}  // namespace

bool draw_point(PixelView pixels, int x, int y, engine::Color32 color) {
    if (pixels.data == nullptr || !pixels.contains(x, y)) return false;
    write(pixels.data + pixels.index(x, y), color);
    return true;
}

bool draw_point(PixelView pixels, std::ptrdiff_t byte_index, engine::Color32 color) {
    if (pixels.data == nullptr || byte_index < 0) return false;
    const auto start = static_cast<std::size_t>(byte_index);
    // Subtracting avoids the overflow that start + 4 could cause, and the first test keeps the
    // subtraction from wrapping.
    if (start > pixels.byte_size() || pixels.byte_size() - start < 4) return false;
    write(pixels.data + start, color);
    return true;
}

}  // namespace chromble::canvas
