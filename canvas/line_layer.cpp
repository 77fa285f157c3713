/*
 * Keeps a byte mark for each line pixel and builds from the marks the picture that bounds a fill.
 * Stamps write or clear marks and widen two rectangles: one says what the bounds must rebuild, the
 * other what an undo copy must take. Asking for the bounds redoes only the first and empties it.
 * Both buffers appear together on first need and go only on reset, which must come first to set
 * the size.
 */
#include "canvas/line_layer.h"

#include <algorithm>
#include <cstring>

namespace chromble::canvas {

void LineLayer::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Clearing alone would keep the capacity, so the shrink asks for the memory back.
    marks_.clear();
    marks_.shrink_to_fit();
    bounds_.clear();
    bounds_.shrink_to_fit();
    base_ = nullptr;
    changed_all();
}

void LineLayer::hold() {
    if (!marks_.empty()) return;
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    marks_.assign(count, 0);
    bounds_.assign(4 * count, 0);
    base_ = nullptr;
    // Only the bounds go stale: new marks are all 0 and empty marks read as 0, so the undo
    // rectangle stays as it is.
    stale_ = {0, 0, width_, height_};
}

void LineLayer::clear_all() {
    std::fill(marks_.begin(), marks_.end(), std::uint8_t{0});
    changed_all();
}

namespace {

// Sets bytes [at, at + count) to value. Rows of a stamp are a few dozen bytes: word stores, the
// last one overlapping, beat a memset call per row (bench: lines/mark r32 stamp).
inline void set_bytes(std::uint8_t* at, std::size_t count, std::uint8_t value) {
    const std::uint64_t eight = 0x0101010101010101ull * value;
    if (count < 8) {
        for (; count > 0; --count) *at++ = value;
        return;
    }
    // With count 19 the loop stores bytes 0 to 7 and 8 to 15, then the last store covers 11 to 18,
    // so nothing past the run is written. With count 8 the last store does it all.
    std::uint8_t* const last = at + count - 8;
    for (; at < last; at += 8) std::memcpy(at, &eight, 8);
    std::memcpy(last, &eight, 8);
}

}  // namespace

void LineLayer::mark_disc(int radius, int x, int y, std::uint8_t value, ConstPixelView lock) {
    if (radius <= 0 || width_ <= 0 || height_ <= 0) return;
    if (marks_.empty()) {
        if (value == 0) return;  // no lines to clear
        hold();
    }
    const bool locked = lock.data != nullptr;
    if (locked && (lock.width != width_ || lock.height != height_)) return;  // the brush painted nothing either
    disc_.set_radius(radius);
    disc_.for_each_run(x, y, width_, height_, [&](int py, int x_begin, int x_end) {
        std::uint8_t* row = marks_.data() + static_cast<std::size_t>(width_) * py;
        if (!locked) {
            set_bytes(row + x_begin, static_cast<std::size_t>(x_end - x_begin), value);
        } else {
            const std::uint8_t* l = lock.data + lock.index(0, py);
            for (int px = x_begin; px < x_end; ++px)
                if (l[4 * px] == 1) row[px] = value;
        }
    });
    // The disc's box, clipped: every row run lies inside it.
    const std::int64_t r = radius;
    // The sums are 64-bit, so a centre near the int limits cannot overflow. For radius 8 at x = 3
    // on a width of 100, the box runs from 0 (clamped from -5) up to, not including, 12.
    auto clamp = [](std::int64_t v, int hi) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, hi)); };
    changed({clamp(x - r, width_), clamp(y - r, height_), clamp(std::int64_t{x} + r + 1, width_),
             clamp(std::int64_t{y} + r + 1, height_)});
}

void LineLayer::mark_edge(const DiscEdge& edge, int x, int y, std::uint8_t value, ConstPixelView lock) {
    if (edge.radius() <= 0 || width_ <= 0 || height_ <= 0) return;
    if (marks_.empty()) {
        if (value == 0) return;
        hold();
    }
    if (lock.data && (lock.width != width_ || lock.height != height_)) return;
    edge.for_each(x, y, width_, height_, [&](int px, int py, std::uint8_t coverage) {
        // Coverage runs to 255, so 128 is the first value that counts as at least half.
        if (coverage < 128 || (lock.data && lock.data[lock.index(px, py)] != 1)) return;
        marks_[static_cast<std::size_t>(width_) * py + px] = value;
    });
    const std::int64_t r = edge.radius();
    auto clamp = [](std::int64_t v, int hi) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, hi)); };
    changed({clamp(x - r, width_), clamp(y - r, height_), clamp(std::int64_t{x} + r + 1, width_),
             clamp(std::int64_t{y} + r + 1, height_)});
}

void LineLayer::clear_under_shape(const ShapeBrush& shape, int px, int py) {
    if (marks_.empty()) return;
    shape.for_each_painted(px, py, width_, height_,
                           [&](int x, int y) { marks_[static_cast<std::size_t>(width_) * y + x] = 0; });
    changed(shape.footprint(px, py, width_, height_));
}

ConstPixelView LineLayer::bounds(const std::uint8_t* base) {
    if (marks_.empty()) {
        if (base) return {base, width_, height_};  // no lines: the base layer bounds alone
        hold();
    }
    // A base is recognised by its address alone, so a picture rewritten in place needs
    // changed_all() before the next call. A new address makes every pixel stale, and widens
    // changes() to the whole canvas too.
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
            // The base goes down before the marks, so a pixel whose mark was cleared gets its base
            // colour back.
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
