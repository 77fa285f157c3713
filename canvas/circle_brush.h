#pragma once
// The round brush: one stamp of radius r writes the paint colour (or blends toward it) into
// every canvas pixel with dx*dx + dy*dy < r*r around the stamp centre.
//
//   CircleBrush brush;
//   brush.stamp(pixels, x, y, {.radius = 8, .color = red}, lockMask);
//
// The brush keeps the disc's row runs, its chunks (DiscChunks: a stamp clear of the edges
// paints in one flat vector loop, the lock test folded into the lanes) and the blend table of the last settings it
// saw, so repeated stamps with unchanged settings do no set-up work and never allocate.

#include <cstdint>

#include "canvas/blend_table.h"
#include "canvas/disc_edge.h"
#include "canvas/disc_spans.h"
#include "canvas/disc_spans_chunks.h"
#include "canvas/pixel_view.h"
#include "engine/math/color.h"

namespace chromble::canvas {

struct CirclePaint {
    int radius = 0;                         // brush radius in pixels; 0 or less paints nothing
    engine::Color32 color{255, 0, 0, 255};  // the paint colour
    bool additive = true;                   // blend toward the colour instead of overwriting
    float strength = 0.5f;                  // blend strength of an additive stamp
    bool smooth = false;                    // also mix the colour into the edge ring (DiscEdge)
};

class CircleBrush {
public:
    // Stamps the disc centred on canvas pixel (x, y) into `pixels`.
    //
    // pixels: the canvas; the disc is clipped to it, so any centre (also on or past an edge,
    //         e.g. x = width) is safe.
    // paint:  overwrite writes the colour's four bytes; additive blends each channel by
    //         a + (b - a) * t (32-bit floats, truncated), t = strength * (alpha / 255) for R, G,
    //         B and t = strength for A when the colour is opaque, else A is left as it is.
    //         smooth: then the ring just outside the disc (DiscEdge) takes the same colour by
    //         the same rule with each t times the pixel's coverage (1 for an overwrite), and
    //         no ring pixel loses alpha.
    // lock:   optional lock mask of the canvas's size; when present only pixels whose mask
    //         byte is 1 are painted. A mask of another size is an error: logged, nothing painted.
    void stamp(PixelView pixels, int x, int y, const CirclePaint& paint, ConstPixelView lock = {});

    // The same with the vector path chosen (a path BlendTable::can_run refuses takes the
    // table); every path gives the same bytes, and tests run each one the processor can.
    void stamp(PixelView pixels, int x, int y, const CirclePaint& paint, ConstPixelView lock,
               BlendTable::Path path);

    // The smooth edge ring of the last smooth stamp's radius.
    const DiscEdge& edge() const { return edge_; }

private:
    void stamp_disc(PixelView pixels, int x, int y, const CirclePaint& paint, ConstPixelView lock,
                    BlendTable::Path path);

    DiscSpans disc_;
    DiscEdge edge_;
    DiscChunks chunks_;
    BlendTable table_;
};

}  // namespace chromble::canvas
