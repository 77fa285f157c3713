#pragma once
// LineLayer: which pixels of the picture are lines the child drew with the round brush, and
// the bounds a fill searches, made from them.
//
// A tap-to-fill should recolour what the child sees as one area: bounded by the outline and by
// the child's own lines, not by a pattern's stripes, a shape stamp or an earlier fill. Colours
// cannot tell those apart, so the round brush marks the pixels it paints here (one byte a pixel,
// 1 = line) and the other stamps clear the marks under what they paint. A fill reads `bounds`:
// a picture of the canvas's size holding the base layer (the outline, or nothing) with every
// line pixel replaced by kLinePixel. It is brought up to date only over the rectangle changed
// since the last fill, so a stroke costs a byte a pixel and a fill does not rebuild the canvas.
// Until the first line is drawn nothing is held: the bounds are then the base layer itself, so
// a page coloured by fills and stamps alone costs no memory here.
//
//   lines.reset(width, height);
//   lines.mark_disc(radius, x, y, 1, lock);     // after a round-brush stamp
//   ConstPixelView b = lines.bounds(maskOrNull); // before a fill
//
// Engine-free and single-threaded.

#include <cstdint>
#include <vector>

#include "canvas/disc_edge.h"
#include "canvas/disc_spans.h"
#include "canvas/pixel_view.h"
#include "canvas/shape_brush.h"
#include "engine/math/rect.h"

namespace chromble::canvas {

class LineLayer {
public:
    // A line pixel in `bounds`: alpha 0, so it reads as clear, and unlike a clear pixel of any
    // outline picture.
    static constexpr std::uint8_t kLinePixel[4] = {0x4C, 0x49, 0x4E, 0x00};

    // A width x height layer without lines (holding nothing yet).
    void reset(int width, int height);
    bool fits(int width, int height) const { return width == width_ && height == height_; }
    // Makes the marks (all 0) if they are not there yet.
    void hold();

    // One byte a pixel, row 0 at the bottom, 1 where a line is; empty until a line was drawn
    // (or hold()). Whoever writes it other than through the methods below (undo) calls
    // changed_all() afterwards (and forget_changes() when it knows what they now are).
    std::vector<std::uint8_t>& marks() { return marks_; }
    const std::vector<std::uint8_t>& marks() const { return marks_; }
    bool is_line(int x, int y) const {
        return !marks_.empty() && marks_[static_cast<std::size_t>(width_) * y + x] != 0;
    }

    // Sets the marks of the round footprint of `radius` centred on (x, y) to `value`, clipped to
    // the canvas; with a lock mask (4 bytes a pixel, as the brushes read it) only where its byte
    // is 1, as the brushes paint.
    void mark_disc(int radius, int x, int y, std::uint8_t value, ConstPixelView lock = {});
    // The same for the pixels of a smooth edge ring that are at least half covered: the rest
    // belong to the area beside the line, so a fill reaches right up to it.
    void mark_edge(const DiscEdge& edge, int x, int y, std::uint8_t value, ConstPixelView lock = {});
    // Clears the marks under the texels the shape brush paints at (px, py) (alpha not 0).
    void clear_under_shape(const ShapeBrush& shape, int px, int py);
    void clear_all();
    void changed_all() { stale_ = changes_ = {0, 0, width_, height_}; }

    // Where the marks may differ from what they were at the last forget_changes(), so that an
    // undo copy of them, and the step that compares it, take only that (empty marks read as
    // all 0: making them is no change). Everything after reset, clear_all and changed_all.
    const engine::PixelRect& changes() const { return changes_; }
    void forget_changes() { changes_ = {}; }

    // The bounds over `base` (a picture of the layer's size, or null for none), up to date.
    ConstPixelView bounds(const std::uint8_t* base);

private:
    void changed(engine::PixelRect r) {
        stale_ = stale_.united(r);
        changes_ = changes_.united(r);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> marks_;
    std::vector<std::uint8_t> bounds_;
    const std::uint8_t* base_ = nullptr;  // what bounds_ was built over
    engine::PixelRect stale_;             // where bounds_ may differ from the marks and the base
    engine::PixelRect changes_;
    DiscSpans disc_;
};

}  // namespace chromble::canvas
