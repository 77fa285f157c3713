#pragma once
// The round footprint of DiscSpans cut into chunks of a vector's width (4 or 8 pixels), so a
// vector kernel paints a whole stamp in one flat loop. Walking the disc row by row, the number
// of vectors per row changes from row to row and the processor mispredicts the end of nearly
// every row's loop; at r = 32 that alone cost about a third of the stamp (bench rows
// circle/r32/additive/stroke and stamp/pattern/r32).
//
// Every disc pixel is painted by exactly one lane of one chunk:
// - a row of n >= lanes pixels takes n / lanes whole chunks from its left end and, when lanes
//   does not divide n, one masked chunk ending at the row's end whose leading lanes (painted
//   by the whole chunk before it) are masked off;
// - a narrower row takes one masked chunk centred on it, the lanes off the row masked off.
// A masked lane is read and written back unchanged, after every whole chunk: kernels paint all
// whole chunks first, then the masked ones. Masked lanes reach past the disc, so kernels run
// only on stamps whose chunk extent (fits()) lies on the canvas; the others go row by row.
// A lock mask of the canvas's size is read at the same offsets, so under a lock a kernel ANDs
// each chunk's lock lanes into its mask and stays one flat loop.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chromble::canvas {

class DiscChunks {
public:
    // Larger discs go row by row: their rows are long, so the per-row cost is small next to
    // the pixels, and the chunk lists stay small.
    static constexpr int kMaxRadius = 256;

    struct Chunk {
        std::int32_t dx, dy;  // the chunk's first pixel relative to the disc centre
    };

    // Cuts the disc of `radius` into chunks of `lanes` pixels; rebuilt only when either
    // changes. Returns false, with no chunks, for a radius outside 1..kMaxRadius or lanes
    // other than 4 or 8.
    bool set(int radius, int lanes);
    int radius() const { return radius_; }
    int lanes() const { return lanes_; }

    // Byte offsets of the chunks' first pixels from the centre pixel on a canvas `width`
    // pixels wide (rows 4 * width bytes apart); recomputed only when the width changes.
    void set_width(int width);

    const std::vector<Chunk>& whole() const { return whole_; }
    const std::vector<Chunk>& masked() const { return masked_; }
    const std::vector<std::ptrdiff_t>& whole_offsets() const { return whole_offsets_; }
    const std::vector<std::ptrdiff_t>& masked_offsets() const { return masked_offsets_; }
    // `lanes` words per masked chunk: all ones for a lane that paints, 0 for one written back.
    const std::vector<std::uint32_t>& masks() const { return masks_; }

    // The pixels the chunks touch, relative to the centre: dx in left..right-1, dy in
    // bottom..top-1.
    int left() const { return left_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    int top() const { return top_; }

    // True when every pixel the chunks touch around centre (cx, cy) lies on a width x height
    // canvas (and chunks exist).
    bool fits(int cx, int cy, int width, int height) const {
        if (radius_ == 0) return false;
        const std::int64_t x = cx, y = cy;
        return x + left_ >= 0 && x + right_ <= width && y + bottom_ >= 0 && y + top_ <= height;
    }

private:
    int radius_ = 0;
    int lanes_ = 0;
    int width_ = -1;
    int left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
    std::vector<Chunk> whole_, masked_;
    std::vector<std::ptrdiff_t> whole_offsets_, masked_offsets_;
    std::vector<std::uint32_t> masks_;
};

}  // namespace chromble::canvas
