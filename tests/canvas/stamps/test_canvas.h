#pragma once
// A canvas buffer for stamp tests, with guard bytes on both sides so a write outside the
// canvas shows up as a failed check even without a sanitizer.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/pixel_view.h"
#include "engine/math/color.h"

namespace chromble::canvas::test {

class TestCanvas {
public:
    static constexpr std::size_t kGuard = 64;
    static constexpr std::uint8_t kGuardByte = 0xA5;

    TestCanvas(int width, int height, engine::Color32 fill = {255, 255, 255, 255})
        : width_(width), height_(height),
          storage_(kGuard * 2 + static_cast<std::size_t>(width) * height * 4, kGuardByte) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, fill);
    }

    PixelView view() { return {storage_.data() + kGuard, width_, height_}; }
    ConstPixelView const_view() const { return {storage_.data() + kGuard, width_, height_}; }
    std::uint8_t* data() { return storage_.data() + kGuard; }
    int width() const { return width_; }
    int height() const { return height_; }

    engine::Color32 at(int x, int y) const {
        const std::uint8_t* p = storage_.data() + kGuard + 4 * (static_cast<std::size_t>(width_) * y + x);
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, engine::Color32 c) {
        std::uint8_t* p = storage_.data() + kGuard + 4 * (static_cast<std::size_t>(width_) * y + x);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

    bool guards_intact() const {
        for (std::size_t i = 0; i < kGuard; ++i) {
            if (storage_[i] != kGuardByte || storage_[storage_.size() - 1 - i] != kGuardByte) return false;
        }
        return true;
    }

    // The canvas as text, top row first (as it looks on screen): '#' where the pixel differs
    // from `background`, '.' elsewhere.
    std::vector<std::string> picture(engine::Color32 background = {255, 255, 255, 255}) const {
        std::vector<std::string> rows;
        for (int y = height_ - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < width_; ++x) row += at(x, y) == background ? '.' : '#';
            rows.push_back(row);
        }
        return rows;
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> storage_;
};

// A lock mask of the canvas's size with the first byte of each pixel set by `inside`.
template <typename Inside>
std::vector<std::uint8_t> make_lock(int width, int height, Inside inside) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mask[4 * (static_cast<std::size_t>(width) * y + x)] = inside(x, y);
    return mask;
}

// Lock masks for the path tests: a pixel is inside only when its slot's first byte is 1; the
// other bytes are noise, so a test of the whole slot would show.
enum class LockKind { none, random, all_inside, none_inside };

inline std::vector<std::uint8_t> path_lock(LockKind kind, int w, int h) {
    if (kind == LockKind::none) return {};
    std::vector<std::uint8_t> lock(4 * static_cast<std::size_t>(w) * h);
    std::uint32_t state = 12345;
    const std::uint8_t outside[] = {0, 2, 255, 0x81};
    for (std::size_t i = 0; i < lock.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const auto noise = static_cast<std::uint8_t>(state >> 24);
        if (i % 4 != 0) {
            lock[i] = noise;
        } else if (kind == LockKind::all_inside || (kind == LockKind::random && noise % 3 != 0)) {
            lock[i] = 1;
        } else {
            lock[i] = outside[noise % 4];
        }
    }
    return lock;
}

}  // namespace chromble::canvas::test

namespace engine {
// Readable colours in test failures.
inline void PrintTo(const Color32& c, std::ostream* out) {
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
