/*
 * Turns a disc's rows into two chunk lists, whole and masked, then into byte offsets for one
 * canvas width. Call set() first and set_width() after it, since a rebuild empties the offsets.
 * The masks stay parallel to the masked list, `lanes` words per entry.
 */
#include "canvas/disc_spans_chunks.h"

#include <algorithm>

#include "canvas/disc_spans.h"

namespace chromble::canvas {

bool DiscChunks::set(int radius, int lanes) {
    if (radius == radius_ && lanes == lanes_ && radius_ != 0) return true;
    // radius_ stays 0 until the lists are complete, so after a refused call fits() is false and
    // the next set() starts over.
    radius_ = 0;
    lanes_ = 0;
    // Makes the next set_width() recompute even when the canvas width is unchanged.
    width_ = -1;
    whole_.clear();
    masked_.clear();
    masks_.clear();
    whole_offsets_.clear();
    masked_offsets_.clear();
    if (radius < 1 || radius > kMaxRadius || (lanes != 4 && lanes != 8)) return false;

    DiscSpans disc;
    disc.set_radius(radius);
    left_ = 0;
    right_ = 0;
    for (int dy = -radius + 1; dy < radius; ++dy) {
        const int h = static_cast<int>(disc.half_width(dy));
        const int n = 2 * h + 1;
        int first = -h;  // the masked chunk's first pixel, and its first painting lane
        int paint_begin = -h;
        if (n >= lanes) {
            for (int k = 0; k + lanes <= n; k += lanes) whole_.push_back({-h + k, dy});
            if (n % lanes == 0) continue;
            // With h = 4 and 4 lanes, n = 9: whole chunks start at -4 and 0, the masked one at 1,
            // and only its last lane, dx = 4, paints.
            first = h + 1 - lanes;
            paint_begin = -h + n / lanes * lanes;
        } else {
            first = -lanes / 2;
        }
        masked_.push_back({first, dy});
        for (int j = 0; j < lanes; ++j) {
            const int dx = first + j;
            masks_.push_back(dx >= paint_begin && dx <= h ? ~std::uint32_t{0} : 0);
        }
    }
    for (const Chunk& c : whole_) {
        left_ = std::min(left_, c.dx);
        right_ = std::max(right_, c.dx + lanes);
    }
    for (const Chunk& c : masked_) {
        left_ = std::min(left_, c.dx);
        right_ = std::max(right_, c.dx + lanes);
    }
    bottom_ = -radius + 1;
    top_ = radius;
    radius_ = radius;
    lanes_ = lanes;
    return true;
}

void DiscChunks::set_width(int width) {
    if (width == width_) return;
    width_ = width;
    const std::ptrdiff_t row = 4 * static_cast<std::ptrdiff_t>(width);
    auto offsets = [row](const std::vector<Chunk>& chunks, std::vector<std::ptrdiff_t>& out) {
        out.resize(chunks.size());
        for (std::size_t i = 0; i < chunks.size(); ++i) out[i] = chunks[i].dy * row + 4 * std::ptrdiff_t{chunks[i].dx};
    };
    offsets(whole_, whole_offsets_);
    offsets(masked_, masked_offsets_);
}

}  // namespace chromble::canvas
