/*
 * Finds row half-widths in exact integer arithmetic and keeps them per radius, so a tabled row
 * costs one array read.
 */
#include "canvas/disc_spans.h"

#include <cmath>

namespace chromble::canvas {

std::int64_t DiscSpans::compute_half_width(std::int64_t radius, std::int64_t dy) {
    if (radius <= 0 || dy <= -radius || dy >= radius) return -1;
    // h*h < r*r - dy*dy  <=>  h*h <= limit; r < 2^31 keeps all of this inside 64 bits.
    const std::int64_t limit = radius * radius - dy * dy - 1;
    if (limit < 0) return -1;
    // The double root may round either way for large limits, so the loops settle it in integers:
    // radius 5, dy 3 gives limit 15 and h = 3.
    auto h = static_cast<std::int64_t>(std::sqrt(static_cast<double>(limit)));
    while (h > 0 && h * h > limit) --h;
    while ((h + 1) * (h + 1) <= limit) ++h;
    return h;
}

void DiscSpans::set_radius(int radius) {
    if (radius == radius_) return;
    radius_ = radius;
    half_widths_.clear();
    if (radius <= 0 || radius > kMaxTabledRadius) return;
    half_widths_.resize(static_cast<std::size_t>(radius) + 1);
    for (int d = 0; d <= radius; ++d) {
        half_widths_[static_cast<std::size_t>(d)] = static_cast<std::int32_t>(compute_half_width(radius, d));
    }
}

}  // namespace chromble::canvas
