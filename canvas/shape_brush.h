#pragma once
// The shape brush: a small picture, tinted once with a palette colour when it is read, then
// stamped centred on the pointer. The stamp slides to stay whole on the canvas instead of
// being cut at an edge, never covers canvas row 0, and ignores any lock mask.
//
//   ShapeBrush brush;
//   brush.read(picture, palette[colorIndex], texWidth, texHeight);  // when a brush is chosen
//   brush.stamp(pixels, x, y, {.additive = true, .strength = 0.5f, .paint_alpha = 255});
//
// A later colour change does not re-tint the brush; only the next read does.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "canvas/pixel_view.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace chromble::canvas {

struct ShapeBlend {
    bool additive = true;           // blend into the canvas instead of copying the texel
    bool use_brush_alpha = true;    // additive factor from the texel's alpha byte, else from paint_alpha
    float strength = 0.5f;          // blend strength
    std::uint8_t paint_alpha = 255; // the paint colour's alpha byte (used when use_brush_alpha is off)
};

class ShapeBrush {
public:
    // Reads the brush picture and tints it.
    //
    // picture: RGBA8 texels, texel (x, y) at byte 4 * (y * width + x), row 0 first. An empty
    //          picture (0 texels) is valid and gives a brush that stamps nothing.
    // tint:    the palette colour; each texel channel c (byte / 255 as float) becomes
    //          trunc(c * (tint * 255)) for R, G, B and trunc(a * 255) for A. Tint alpha is
    //          unused; channels outside 0..1 saturate at 0 and 255.
    // canvas_width, canvas_height: the canvas the brush will stamp on; they fix the stamp's
    //          sliding bounds (canvas size minus brush size).
    // Returns false, keeping the previous brush, when the picture has a negative size or no
    // data for its texels.
    bool read(ConstPixelView picture, engine::Color tint, int canvas_width, int canvas_height);

    // Stamps the brush for canvas pixel (px, py).
    //
    // Placement: corner (px - width_half, py - width_half), the half width for both axes.
    // A corner column below 0 becomes 0, else one whose stamp would reach the right edge
    // becomes width_bound(); a corner row below 1 becomes 1, else one reaching the top
    // becomes height_bound(). A brush wider than the canvas or taller than its height - 1
    // is placed by the same rules and then clipped to columns 0..width-1 and rows
    // 1..height-1, so nothing is ever written outside `pixels`.
    // Texels with alpha byte 0 leave the pixel alone. Otherwise, per channel:
    //   additive off:                 the texel byte replaces the pixel byte (alpha included);
    //   additive, use_brush_alpha:    mix(pixel, texel, strength * alphaByte) (raw 0..255 byte);
    //   additive, not use_brush_alpha: mix(pixel, texel, strength * paint_alpha / 255).
    void stamp(PixelView pixels, int px, int py, const ShapeBlend& blend) const;
    // The canvas pixels stamp() at (px, py) can write on a width x height canvas.
    engine::PixelRect footprint(int px, int py, int width, int height) const;
    // Calls at(x, y) for each canvas pixel stamp() at (px, py) paints on a width x height
    // canvas (its texel's alpha is not 0), placed and clipped as stamp() does.
    template <typename At>
    void for_each_painted(int px, int py, int width, int height, At&& at) const {
        if (height_ < 1 || width_ < 1) return;
        std::int64_t sx = 0, sy = 0;
        place(px, py, width, height, sx, sy);
        const std::int64_t col_begin = std::max<std::int64_t>(0, -sx);
        const std::int64_t col_end = std::min<std::int64_t>(width_, width - sx);
        const std::int64_t row_begin = std::max<std::int64_t>(0, 1 - sy);
        const std::int64_t row_end = std::min<std::int64_t>(height_, height - sy);
        for (std::int64_t row = row_begin; row < row_end; ++row)
            for (std::int64_t col = col_begin; col < col_end; ++col)
                if (bytes_[static_cast<std::size_t>(4 * (row * width_ + col) + 3)] != 0)
                    at(static_cast<int>(sx + col), static_cast<int>(sy + row));
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // trunc(width * 0.5f): centres the stamp in both directions.
    int width_half() const { return width_half_; }
    // Canvas width minus brush width, and canvas height minus brush height, at read time.
    int width_bound() const { return width_bound_; }
    int height_bound() const { return height_bound_; }
    // The tinted texels, row by row from brush row 0: texel (col, row) at 4 * (row * width + col).
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    // The stamp's corner by the placement rules above.
    void place(int px, int py, std::int64_t canvas_width, std::int64_t canvas_height, std::int64_t& sx,
               std::int64_t& sy) const;

    std::vector<std::uint8_t> bytes_;
    int width_ = 0;
    int height_ = 0;
    int width_half_ = 0;
    int width_bound_ = 0;
    int height_bound_ = 0;
};

}  // namespace chromble::canvas
