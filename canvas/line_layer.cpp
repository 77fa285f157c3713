#include "canvas/line_layer.h"

#include <algorithm>
#include <cstring>

namespace chromble::canvas {

void LineLayer::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    marks_.assign(count, 0);
    bounds_.assign(4 * count, 0);
    base_ = nullptr;
    changed_all();
}

void LineLayer::clear_all() {
    std::fill(marks_.begin(), marks_.end(), std::uint8_t{0});
    changed_all();
}

void LineLayer::mark_disc(int radius, int x, int y, std::uint8_t value, ConstPixelView lock) {
    if (marks_.empty()) return;
    const bool locked = lock.data != nullptr;
    if (locked && (lock.width != width_ || lock.height != height_)) return;  // the brush painted nothing either
    disc_.set_radius(radius);
    engine::PixelRect touched;
    disc_.for_each_run(x, y, width_, height_, [&](int py, int x_begin, int x_end) {
        std::uint8_t* row = marks_.data() + static_cast<std::size_t>(width_) * py;
        if (!locked) {
            std::memset(row + x_begin, value, static_cast<std::size_t>(x_end - x_begin));
        } else {
            const std::uint8_t* l = lock.data + lock.index(0, py);
            for (int px = x_begin; px < x_end; ++px)
                if (l[4 * px] == 1) row[px] = value;
        }
        touched = touched.united({x_begin, py, x_end, py + 1});
    });
    changed(touched);
}

void LineLayer::clear_under_shape(const ShapeBrush& shape, int px, int py) {
    if (marks_.empty()) return;
    shape.for_each_painted(px, py, width_, height_,
                           [&](int x, int y) { marks_[static_cast<std::size_t>(width_) * y + x] = 0; });
    changed(shape.footprint(px, py, width_, height_));
}

ConstPixelView LineLayer::bounds(const std::uint8_t* base) {
    if (base != base_) {
        base_ = base;
        changed_all();
    }
    if (!stale_.empty()) {
        std::uint32_t line;
        std::memcpy(&line, kLinePixel, 4);
        for (int y = stale_.y0; y < stale_.y1; ++y) {
            const std::size_t first = static_cast<std::size_t>(width_) * y + stale_.x0;
            const std::uint8_t* mark = marks_.data() + first;
            std::uint8_t* out = bounds_.data() + 4 * first;
            const std::size_t count = static_cast<std::size_t>(stale_.x1 - stale_.x0);
            if (base) std::memcpy(out, base + 4 * first, 4 * count);
            else std::memset(out, 0, 4 * count);
            for (std::size_t i = 0; i < count; ++i)
                if (mark[i]) std::memcpy(out + 4 * i, &line, 4);
        }
        stale_ = {};
    }
    return {bounds_.data(), width_, height_};
}

}  // namespace chromble::canvas
