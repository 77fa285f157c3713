#pragma once
// The frame the renderer draws into and a backend presents: width * height RGBA8 pixels,
// R, G, B, A per pixel, pixel (x, y) at byte 4 * (width * y + x), row 0 at the BOTTOM (screen
// origin bottom left). Backends flip rows while copying into their window texture; the frame
// itself is never flipped.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class FrameBuffer {
public:
    FrameBuffer() = default;
    // A frame of width x height pixels, all transparent black. Non-positive sizes give an
    // empty frame (0 x 0).
    FrameBuffer(int width, int height) { resize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // Bytes per row (width * 4); rows are packed.
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
    std::size_t byte_size() const { return pixels_.size(); }

    // Changes the size; every pixel becomes transparent black. Non-positive sizes empty it.
    void resize(int width, int height) {
        if (width <= 0 || height <= 0) {
            width = 0;
            height = 0;
        }
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    }

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    // Start of row y (0 = bottom). y must be in 0..height-1.
    std::uint8_t* row(int y) { return pixels_.data() + stride() * static_cast<std::size_t>(y); }
    const std::uint8_t* row(int y) const { return pixels_.data() + stride() * static_cast<std::size_t>(y); }

    bool contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    std::size_t index(int x, int y) const {
        return 4 * (static_cast<std::size_t>(width_) * static_cast<std::size_t>(y) + static_cast<std::size_t>(x));
    }

    // The pixel at (x, y); transparent black outside the frame.
    Color32 pixel(int x, int y) const {
        if (!contains(x, y)) return {};
        const std::uint8_t* p = pixels_.data() + index(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    // Writes one pixel; ignored outside the frame.
    void set_pixel(int x, int y, Color32 c) {
        if (!contains(x, y)) return;
        std::uint8_t* p = pixels_.data() + index(x, y);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

    // Fills every pixel with c.
    void clear(Color32 c) { fill_rect(0, 0, width_, height_, c); }
    // Fills the pixels x..x+w-1, y..y+h-1 that lie inside the frame with c.
    void fill_rect(int x, int y, int w, int h, Color32 c) {
        int x0 = std::max(x, 0), y0 = std::max(y, 0);
        int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, width_));
        int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, height_));
        if (x0 >= x1 || y0 >= y1) return;
        // A clear runs every frame: memset when the four bytes agree, else one row built and
        // copied, instead of a store per byte.
        const std::size_t run = 4 * static_cast<std::size_t>(x1 - x0);
        std::uint8_t* first = row(y0) + 4 * static_cast<std::size_t>(x0);
        const bool whole_rows = x0 == 0 && x1 == width_;
        if (c.r == c.g && c.g == c.b && c.b == c.a) {
            if (whole_rows) std::memset(first, c.r, run * static_cast<std::size_t>(y1 - y0));
            else
                for (int yy = y0; yy < y1; ++yy) std::memset(row(yy) + 4 * static_cast<std::size_t>(x0), c.r, run);
            return;
        }
        const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
        std::uint32_t pattern;
        std::memcpy(&pattern, bytes, 4);
        for (std::size_t i = 0; i < run; i += 4) std::memcpy(first + i, &pattern, 4);
        for (int yy = y0 + 1; yy < y1; ++yy) std::memcpy(row(yy) + 4 * static_cast<std::size_t>(x0), first, run);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
