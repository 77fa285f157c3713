#pragma once
// A decoded picture in memory: 8-bit RGBA, R, G, B, A per pixel, row 0 at the BOTTOM of the
// picture (the order textures and the frame buffer use). Pixel (x, y) starts at byte
// 4 * (width * y + x).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t byte_size() const { return static_cast<std::size_t>(width) * height * 4; }
    // True when the buffer holds exactly width * height * 4 bytes.
    bool valid() const { return !empty() && rgba.size() == byte_size(); }
    std::uint8_t* pixel(int x, int y) { return rgba.data() + 4 * (static_cast<std::size_t>(width) * y + x); }
    const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + 4 * (static_cast<std::size_t>(width) * y + x);
    }
};

}  // namespace engine
