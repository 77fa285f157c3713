#pragma once
// The inner loops of the software renderer: one horizontal run of pixels of one triangle or
// rectangle, sampled, shaded and blended into the frame. Internal to engine/render.

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/texture2d.h"

namespace engine::render_detail {

// Everything about a material that the span loop needs, worked out once per item.
struct SpanMaterial {
    const Texture2D* main = nullptr;  // null samples as opaque white
    const Texture2D* mask = nullptr;  // drawn over main when set (canvas shader)
    Color32 tint{255, 255, 255, 255};
    bool tinted = false;
    // main is an opaque RGBA32 point-sampled texture with no tint and no mask: a run of
    // texels can go straight into the frame.
    bool copyable = false;
    // Every shaded pixel comes out with alpha 255, so it replaces the frame's pixel.
    bool opaque_result = false;
    bool multiply = false;  // multiplied into the frame instead of drawn over it
};

// Pixels x0..x1-1 of frame row y, part of a run of `length` pixels that starts `skip` pixels
// before x0 (its origin); u, v is the texture coordinate at the centre of the origin pixel and
// dudx, dvdx its change per pixel. Every texel choice is made from the origin and the whole
// run, so a pixel comes out the same whether its run is drawn whole or in parts (redrawing
// only a changed rectangle gives the bytes of a full redraw).
struct Span {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
    int skip = 0;
    int length = 0;  // 0: x1 - x0 + skip
    double u = 0.0;
    double v = 0.0;
    double dudx = 0.0;
    double dvdx = 0.0;
};

SpanMaterial make_span_material(const Texture2D* main, const Texture2D* mask, Color tint, bool multiply = false);

// Working rows reused between spans, so shading allocates only while spans grow.
struct SpanScratch {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint32_t> columns;
};

void shade_span(FrameBuffer& frame, const SpanMaterial& material, const Span& span, SpanScratch& scratch);

// Whether a run of `length` pixels stepping `dudx` across `material` goes into the frame as a
// plain copy of texel rows (opaque, untinted, unmasked and unscaled), which beats any sampling.
bool copies_rows(const SpanMaterial& material, double dudx, int length);

// Straight-alpha "over": src drawn over dst, both R, G, B, A bytes.
inline void blend_over(const std::uint8_t* src, std::uint8_t* dst) {
    const unsigned sa = src[3];
    if (sa == 255) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 255;
        return;
    }
    if (sa == 0) return;
    const unsigned da = dst[3];
    if (da == 255) {
        const unsigned ia = 255 - sa;
        for (int c = 0; c < 3; ++c) {
            unsigned x = src[c] * sa + dst[c] * ia + 128;
            dst[c] = static_cast<std::uint8_t>((x + (x >> 8)) >> 8);  // x / 255, rounded
        }
        return;
    }
    // Weights of source and destination colour, in 1/65025 units.
    const unsigned ws = sa * 255;
    const unsigned wd = da * (255 - sa);
    const unsigned total = ws + wd;  // result alpha * 255
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * ws + dst[c] * wd + total / 2) / total);
    dst[3] = static_cast<std::uint8_t>((total + 127) / 255);
}

// Multiply by straight alpha: dst times src's colour laid over white at src's alpha, each
// channel rounded as x / 255; dst's alpha stays.
inline void blend_multiply(const std::uint8_t* src, std::uint8_t* dst) {
    const unsigned sa = src[3];
    for (int c = 0; c < 3; ++c) {
        unsigned f = src[c] * sa + 255 * (255 - sa) + 128;
        f = (f + (f >> 8)) >> 8;
        unsigned x = dst[c] * f + 128;
        dst[c] = static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
    }
}

// blend_over for n pixels in a row, four at a time where the four destination pixels are
// opaque (the frame, a mask's paint): byte for byte what blend_over makes of each.
void blend_over_row(const std::uint8_t* src, std::uint8_t* dst, int n);

}  // namespace engine::render_detail
