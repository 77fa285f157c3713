#pragma once
// The round footprint shared by the circle brush and the pattern stamp: for radius r, every
// offset (dx, dy) with dx, dy in -r..r-1 and dx*dx + dy*dy < r*r. The offset -r never passes,
// so each row dy is one centred run dx = -h..h; this class keeps h per row for the current
// radius so a stamp walks runs instead of testing every candidate.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace chromble::canvas {

class DiscSpans {
public:
    // Radii up to this keep a table of row half-widths; larger ones (far beyond any brush)
    // compute each row on demand, so no radius can make the table huge.
    static constexpr int kMaxTabledRadius = 4096;

    // Sets the radius; the table is rebuilt only when it changes. A radius of 0 or less gives
    // an empty disc.
    void set_radius(int radius);
    int radius() const { return radius_; }

    // Half-width h of row dy (the row's run is dx = -h..h), or -1 when the row holds nothing
    // (dy outside -r..r-1, or dy = -r).
    std::int64_t half_width(std::int64_t dy) const {
        if (radius_ <= 0 || dy <= -radius_ || dy >= radius_) return -1;
        if (half_widths_.empty()) return compute_half_width(radius_, dy);
        return half_widths_[static_cast<std::size_t>(dy < 0 ? -dy : dy)];
    }

    // The exact half-width by integer arithmetic: the largest h >= 0 with h*h + dy*dy < r*r,
    // or -1 when there is none. Valid for any int radius.
    static std::int64_t compute_half_width(std::int64_t radius, std::int64_t dy);

    // Calls run(py, x_begin, x_end) for each row of the disc centred on (cx, cy) that lies on
    // a width x height canvas, with the run clipped to the canvas: pixels x_begin..x_end-1 of
    // row py. Rows come bottom first; empty rows are skipped.
    template <typename Run>
    void for_each_run(int cx, int cy, int width, int height, Run&& run) const {
        if (radius_ <= 0 || width <= 0 || height <= 0) return;
        const std::int64_t x = cx;
        const std::int64_t y = cy;
        const std::int64_t r = radius_;
        const std::int64_t dy_begin = std::max<std::int64_t>(-r + 1, -y);
        const std::int64_t dy_end = std::min<std::int64_t>(r, std::int64_t{height} - y);
        for (std::int64_t dy = dy_begin; dy < dy_end; ++dy) {
            const std::int64_t h = half_width(dy);
            if (h < 0) continue;
            const std::int64_t x_begin = std::max<std::int64_t>(x - h, 0);
            const std::int64_t x_end = std::min<std::int64_t>(x + h + 1, width);
            if (x_begin >= x_end) continue;
            run(static_cast<int>(y + dy), static_cast<int>(x_begin), static_cast<int>(x_end));
        }
    }

private:
    int radius_ = 0;
    std::vector<std::int32_t> half_widths_;  // indexed by |dy|, only for tabled radii
};

}  // namespace chromble::canvas
