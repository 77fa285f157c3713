#pragma once
// The smooth edge of the round brush: the ring of pixels just outside the disc (DiscSpans), each
// with the share of it that a circle of radius r + 0.5 around the stamp's centre covers. The
// disc itself is fully covered, so a smooth stamp is the hard stamp plus this ring, mixed into
// what is there by coverage: the edge looks round without a stair of whole pixels.
//
// A ring pixel never loses alpha: the page under an edge stays as opaque as it was, whatever
// the paint colour's alpha.

#include <cstdint>
#include <vector>

#include "canvas/pixel_view.h"
#include "engine/math/color.h"

namespace chromble::canvas {

class DiscEdge {
public:
    struct Pixel {
        int dx, dy;
        std::uint8_t coverage;  // 1..255: round(255 * clamp(r + 1 - |(dx, dy)|, 0, 1))
    };

    // The ring of radius r: offsets with r*r <= dx*dx + dy*dy < (r + 1)^2, row by row from the
    // bottom. Rebuilt only when r changes; r of 0 or less gives no ring.
    void set_radius(int radius);
    int radius() const { return radius_; }
    const std::vector<Pixel>& pixels() const { return ring_; }

    // Calls at(px, py, coverage) for each ring pixel around (x, y) on a width x height canvas.
    template <typename At>
    void for_each(int x, int y, int width, int height, At&& at) const {
        for (const Pixel& p : ring_) {
            const std::int64_t px = std::int64_t{x} + p.dx, py = std::int64_t{y} + p.dy;
            if (px >= 0 && px < width && py >= 0 && py < height)
                at(static_cast<int>(px), static_cast<int>(py), p.coverage);
        }
    }

    // Mixes the colour into the ring around (x, y) by weights in 0..255: for R, G, B the weight
    // is round(coverage * rgb), for A round(coverage * alpha) (factors clamped to 0..1), and
    // channel c becomes c + (p - c) * weight / 255, the division truncated toward zero; A never
    // drops. The weights are made once per radius and factors, not per stamp. With a lock mask
    // (4 bytes a pixel) only pixels whose byte is 1.
    void stamp(PixelView pixels, int x, int y, engine::Color32 colour, float rgb, float alpha,
               ConstPixelView lock = {}) const;

private:
    int radius_ = 0;
    std::vector<Pixel> ring_;
    // Per ring pixel, its two weights for the factors they were made for.
    mutable std::vector<std::uint8_t> weights_;
    mutable float weightsRgb_ = -1.0f;
    mutable float weightsAlpha_ = -1.0f;
};

}  // namespace chromble::canvas
