/*
 * Builds the ring of partly covered pixels around a disc and mixes a colour into it. Setting the
 * radius lists the ring's offsets with their coverage; stamping scales coverage by the two factors
 * into cached weights, then blends pixel by pixel. Stamping is const but writes that cache, so
 * calls on one object must not overlap.
 */
#include "canvas/disc_edge.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace chromble::canvas {

void DiscEdge::set_radius(int radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ring_.clear();
    // Factors are clamped to 0..1 before the comparison in stamp, so -1 never matches and the new
    // ring gets new weights.
    weightsRgb_ = weightsAlpha_ = -1.0f;
    if (radius <= 0) return;
    const std::int64_t r = radius;
    for (std::int64_t dy = -r; dy <= r; ++dy)
        for (std::int64_t dx = -r; dx <= r; ++dx) {
            const std::int64_t d2 = dx * dx + dy * dy;
            if (d2 < r * r || d2 >= (r + 1) * (r + 1)) continue;
            // For r = 2, offset (2, 0) has share 1 and coverage 255; (2, 1) lies 2.236 away, share
            // 0.764, coverage 195.
            const double share = std::clamp(static_cast<double>(r) + 1.0 - std::sqrt(static_cast<double>(d2)), 0.0, 1.0);
            const auto coverage = static_cast<std::uint8_t>(std::lround(share * 255.0));
            if (coverage > 0) ring_.push_back({static_cast<int>(dx), static_cast<int>(dy), coverage});
        }
}

void DiscEdge::stamp(PixelView pixels, int x, int y, engine::Color32 colour, float rgb, float alpha,
                     ConstPixelView lock) const {
    if (pixels.data == nullptr) return;
    if (lock.data && (lock.width != pixels.width || lock.height != pixels.height)) return;
    rgb = std::clamp(rgb, 0.0f, 1.0f);
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (rgb != weightsRgb_ || alpha != weightsAlpha_) {
        weights_.resize(2 * ring_.size());
        for (std::size_t i = 0; i < ring_.size(); ++i) {
            weights_[2 * i] = static_cast<std::uint8_t>(std::lround(ring_[i].coverage * rgb));
            weights_[2 * i + 1] = static_cast<std::uint8_t>(std::lround(ring_[i].coverage * alpha));
        }
        weightsRgb_ = rgb;
        weightsAlpha_ = alpha;
    }
    const int paint[4] = {colour.r, colour.g, colour.b, colour.a};
    const std::int64_t width = pixels.width, height = pixels.height;
    const std::uint8_t* weight = weights_.data();
    for (const Pixel& ring : ring_) {
        const std::uint8_t w = weight[0], wa = weight[1];
        // Advance before the skips below, or later pixels would read another pixel's weights.
        weight += 2;
        const std::int64_t px = std::int64_t{x} + ring.dx, py = std::int64_t{y} + ring.dy;
        if (px < 0 || px >= width || py < 0 || py >= height) continue;
        const std::size_t n = pixels.index(static_cast<int>(px), static_cast<int>(py));
        if (lock.data && lock.data[n] != 1) continue;
        std::uint8_t px4[4];
        std::memcpy(px4, pixels.data + n, 4);
        // Signed int arithmetic lets a channel fall: 200 toward 100 at weight 128 adds -12800 /
        // 255 = -50, giving 150.
        for (int k = 0; k < 3; ++k) px4[k] = static_cast<std::uint8_t>(px4[k] + (paint[k] - px4[k]) * w / 255);
        const int a = px4[3] + (paint[3] - px4[3]) * wa / 255;
        if (a > px4[3]) px4[3] = static_cast<std::uint8_t>(a);
        std::memcpy(pixels.data + n, px4, 4);
    }
}

}  // namespace chromble::canvas
