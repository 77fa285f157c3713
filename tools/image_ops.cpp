/*
 * Creates, resizes and composes RGBA pictures on the CPU. Resizing works in the images' own row
 * order on both sides and needs no flip, while the drawing and filling functions take top-down
 * coordinates and convert them at each pixel access. Drawing blends by the source's alpha, whereas
 * filling replaces the pixels outright, alpha included.
 */
#include "tools/image_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace chromble::content {
namespace {

// On an image 10 rows high, y = 0 maps to stored row 9 and y = 9 to row 0. The caller must keep y
// inside the image.
std::uint8_t* top_down(engine::Image& image, int x, int y) { return image.pixel(x, image.height - 1 - y); }
const std::uint8_t* top_down(const engine::Image& image, int x, int y) { return image.pixel(x, image.height - 1 - y); }

}  // namespace

engine::Image blank_image(int width, int height, Rgba8 colour) {
    engine::Image out;
    out.width = width;
    out.height = height;
    // The dimensions have to be set before this, because byte_size() takes no arguments and works
    // from the image itself.
    out.rgba.resize(out.byte_size());
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = colour.r;
        out.rgba[i + 1] = colour.g;
        out.rgba[i + 2] = colour.b;
        out.rgba[i + 3] = colour.a;
    }
    return out;
}

engine::Image scale_image(const engine::Image& source, int width, int height) {
    engine::Image out = blank_image(width, height, {0, 0, 0, 0});
    if (!source.valid() || width <= 0 || height <= 0) return out;
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double sum[4] = {0, 0, 0, 0}, weight = 0;
            for (int py = static_cast<int>(y0); py < std::min<double>(y1, source.height); ++py) {
                // The weight is the overlap of source pixel and target area. Shrinking 3 columns
                // to 2 gives sx = 1.5, so target column 0 takes all of source column 0 and half of
                // column 1.
                const double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
                for (int px = static_cast<int>(x0); px < std::min<double>(x1, source.width); ++px) {
                    const double wx = std::min<double>(px + 1, x1) - std::max<double>(px, x0);
                    const double w = wx * wy;
                    const std::uint8_t* p = source.pixel(px, py);
                    const double a = p[3] / 255.0;
                    // Opaque red beside a fully transparent pixel of equal weight gives sum[3] = 1
                    // and a red sum of 255. The result is still full red, with alpha 255 * 1 / 2
                    // rounded to 128.
                    for (int k = 0; k < 3; ++k) sum[k] += p[k] * a * w;
                    sum[3] += a * w;
                    weight += w;
                }
            }
            std::uint8_t* q = out.pixel(x, y);
            // Areas without any alpha keep the transparent black from blank_image, which also
            // avoids dividing by zero below.
            if (weight <= 0 || sum[3] <= 0) continue;
            for (int k = 0; k < 3; ++k) q[k] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[k] / sum[3], 0.0, 255.0)));
            q[3] = static_cast<std::uint8_t>(std::lround(std::clamp(255.0 * sum[3] / weight, 0.0, 255.0)));
        }
    }
    return out;
}

void draw_over(engine::Image& target, const engine::Image& picture, int left, int top) {
    for (int y = 0; y < picture.height; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= target.height) continue;
        for (int x = 0; x < picture.width; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= target.width) continue;
            const std::uint8_t* s = top_down(picture, x, y);
            std::uint8_t* d = top_down(target, tx, ty);
            const int a = s[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 over 100 gives 38427 / 255 = 150. An
            // opaque target stays opaque, as the alpha line then yields a + (255 - a).
            for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * a + d[k] * (255 - a) + 127) / 255);
            d[3] = static_cast<std::uint8_t>(a + (d[3] * (255 - a) + 127) / 255);
        }
    }
}

void fill_rect(engine::Image& target, int left, int top, int width, int height, Rgba8 colour) {
    // Clamping the loop bounds does the clipping, so a rectangle wholly outside the target or
    // without size draws nothing.
    for (int y = std::max(0, top); y < std::min(target.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(target.width, left + width); ++x) {
            std::uint8_t* d = top_down(target, x, y);
            d[0] = colour.r;
            d[1] = colour.g;
            d[2] = colour.b;
            d[3] = colour.a;
        }
}

void fill_checker(engine::Image& target, int left, int top, int width, int height, int cell) {
    const Rgba8 light{236, 236, 236, 255}, dark{206, 206, 206, 255};
    // `cell` must be at least 1, being both loop step and divisor. Squares count from the
    // rectangle's own corner, which is light, and the last ones are cut: width 25 with cell 10
    // gives 10, 10 and 5.
    for (int y = 0; y < height; y += cell)
        for (int x = 0; x < width; x += cell)
            fill_rect(target, left + x, top + y, std::min(cell, width - x), std::min(cell, height - y),
                      ((x / cell + y / cell) % 2) ? dark : light);
}

}  // namespace chromble::content
