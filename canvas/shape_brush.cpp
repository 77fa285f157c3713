/*
 * Keeps a tinted copy of a brush picture and stamps it onto the canvas at a given pixel. A
 * successful read fills the texel bytes, the half width and the two bounds that the other methods
 * rely on, so it has to come before them and again when the canvas size changes. Both footprint
 * and stamp get their origin from place, so the reported rectangle and the painted pixels agree on
 * position. Near an edge the brush is shifted inward instead of being cut.
 */
#include "canvas/shape_brush.h"

#include <algorithm>
#include <cstring>

#include "canvas/blend.h"
#include "engine/core/log.h"

namespace chromble::canvas {

namespace {

// texel byte as a float in 0..1, scaled by the tint channel's 0..255 value, truncated
std::uint8_t tinted(std::uint8_t texel, float tint) {
    // For example, texel 101 with tint 0.5 gives 50.5, which is stored as 50.
    const float c = static_cast<float>(texel) / 255.0f;
    const float scale = tint * 255.0f;
    return truncate_to_byte_saturated(c * scale);
}

}  // namespace

bool ShapeBrush::read(ConstPixelView picture, engine::Color tint, int canvas_width, int canvas_height) {
    // Runs before any member is written, so a refused picture leaves the old brush usable. An
    // empty picture passes, even with null data, and leaves a brush that draws nothing.
    if (picture.width < 0 || picture.height < 0 || (picture.data == nullptr && picture.byte_size() > 0)) {
        engine::log::error("CANVAS: brush picture ", picture.width, "x", picture.height,
                           " has no texels to read; brush unchanged");
        return false;
    }
    width_ = picture.width;
    height_ = picture.height;
    bytes_.resize(picture.byte_size());
    const std::size_t n = bytes_.size();
    for (std::size_t i = 0; i < n; i += 4) {
        bytes_[i + 0] = tinted(picture.data[i + 0], tint.r);
        bytes_[i + 1] = tinted(picture.data[i + 1], tint.g);
        bytes_[i + 2] = tinted(picture.data[i + 2], tint.b);
        // Alpha ignores the tint's own alpha, so the tint changes colour but not the brush's
        // shape.
        bytes_[i + 3] = tinted(picture.data[i + 3], 1.0f);
    }
    width_half_ = static_cast<int>(static_cast<float>(width_) * 0.5f);
    width_bound_ = canvas_width - width_;
    height_bound_ = canvas_height - height_;
    return true;
}

void ShapeBrush::place(int px, int py, std::int64_t W, std::int64_t H, std::int64_t& sx, std::int64_t& sy) const {
    sx = std::int64_t{px} - width_half_;
    sy = std::int64_t{py} - width_half_;
    // With a 20 wide brush on a 100 wide canvas, px 3 gives -7, moved to 0, and px 95 gives 85,
    // moved back to 80.
    if (sx < 0) {
        sx = 0;
    } else if (width_ + sx >= W) {
        sx = width_bound_;
    }
    if (sy < 1) {
        sy = 1;
    } else if (height_ + sy >= H) {
        sy = height_bound_;
    }
}

engine::PixelRect ShapeBrush::footprint(int px, int py, int width, int height) const {
    if (height_ < 1 || width_ < 1) return {};
    std::int64_t sx = 0, sy = 0;
    place(px, py, width, height, sx, sy);
    auto clamp = [](std::int64_t v, int hi) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, hi)); };
    // The last two values are one past the covered columns and rows. Row 0 can be included for a
    // brush as tall as the canvas, although stamp never paints it.
    return {clamp(sx, width), clamp(sy, height), clamp(sx + width_, width), clamp(sy + height_, height)};
}

void ShapeBrush::stamp(PixelView pixels, int px, int py, const ShapeBlend& blend) const {
    if (height_ < 1 || width_ < 1 || pixels.data == nullptr) return;
    const std::int64_t W = pixels.width;
    const std::int64_t H = pixels.height;

    std::int64_t sx = 0, sy = 0;
    place(px, py, W, H, sx, sy);

    // Only brushes that do not fit the canvas (or a canvas other than the one read for) get
    // cut here; row 0 stays out of reach as it does for every stamp.
    const std::int64_t col_begin = std::max<std::int64_t>(0, -sx);
    const std::int64_t col_end = std::min<std::int64_t>(width_, W - sx);
    // A 12 high brush on a 10 high canvas can get sy = -2; brush rows 3 to 11 then land on canvas
    // rows 1 to 9.
    const std::int64_t row_begin = std::max<std::int64_t>(0, 1 - sy);
    const std::int64_t row_end = std::min<std::int64_t>(height_, H - sy);
    if (col_begin >= col_end || row_begin >= row_end) return;

    // A factor of 1 gives exactly the texel and 0 exactly the pixel, so those texels are copied
    // or skipped; only real mixes pay for float work.
    const float paint_factor = clamp_unit(blend.strength * static_cast<float>(blend.paint_alpha) / 255.0f);
    for (std::int64_t row = row_begin; row < row_end; ++row) {
        const std::uint8_t* b = bytes_.data() + 4 * (row * width_ + col_begin);
        std::uint8_t* d = pixels.data + pixels.index(static_cast<int>(sx + col_begin), static_cast<int>(sy + row));
        for (std::int64_t col = col_begin; col < col_end; ++col, b += 4, d += 4) {
            const std::uint8_t alpha = b[3];
            // Fully transparent texels are skipped in every mode, otherwise the non-additive copy
            // would erase the canvas around the shape.
            if (alpha == 0) continue;
            const float t = !blend.additive         ? 1.0f
                            : blend.use_brush_alpha ? clamp_unit(blend.strength * static_cast<float>(alpha))
                                                    : paint_factor;
            if (t >= 1.0f) {
                std::memcpy(d, b, 4);
            } else if (t > 0.0f) {
                for (int k = 0; k < 4; ++k) d[k] = mix_unit(d[k], b[k], t);
            }
        }
    }
}

}  // namespace chromble::canvas
