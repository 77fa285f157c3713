#pragma once
// A non-owning view of an RGBA8 canvas buffer: width * height * 4 bytes, R, G, B, A per pixel,
// pixel (x, y) at byte 4 * (width * y + x), row 0 at the bottom. The painting primitives work
// on views so they can be tested and measured without an engine.

#include <cstddef>
#include <cstdint>

namespace chromble::canvas {

struct PixelView {
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;

    constexpr std::size_t byte_size() const { return static_cast<std::size_t>(width) * height * 4; }
    constexpr bool contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    constexpr std::size_t index(int x, int y) const {
        return 4 * (static_cast<std::size_t>(width) * y + x);
    }
};

struct ConstPixelView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;

    constexpr ConstPixelView() = default;
    constexpr ConstPixelView(const std::uint8_t* d, int w, int h) : data(d), width(w), height(h) {}
    constexpr ConstPixelView(PixelView v) : data(v.data), width(v.width), height(v.height) {}

    constexpr std::size_t byte_size() const { return static_cast<std::size_t>(width) * height * 4; }
    constexpr bool contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    constexpr std::size_t index(int x, int y) const {
        return 4 * (static_cast<std::size_t>(width) * y + x);
    }
};

}  // namespace chromble::canvas
