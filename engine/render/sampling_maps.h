#pragma once
// Sampling maps: where each pixel of a screen-aligned rectangle samples its textures.
//
// Why they exist: on a quad whose texture is stretched along the screen's axes (the canvas
// page, backgrounds, widgets: the usual case), a pixel's texel column and weight depend only
// on its x, and its texel row and weight only on its y. Walking them out per pixel every
// frame was most of what drawing such a quad cost. The maps hold them, made once per
// placement and texture (size, filter, wrap) and kept until one of those changes, so a quad
// that stays put makes none again. They are made by the per-pixel walk itself
// (texel_walk.h), so a picture drawn from them is byte for byte the one drawn per pixel.
// Maps take at most 9 bytes per column and per row a texture covers (about 19 KB for a
// 1280 x 800 quad). Internal to engine/render.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/span_shading.h"

namespace engine::render_detail {

// An attribute as a plane over the screen: value(x, y) = at_origin + ddx * x + ddy * y.
struct Plane {
    double at_origin = 0.0, ddx = 0.0, ddy = 0.0;
    double at(double x, double y) const { return at_origin + ddx * x + ddy * y; }
    bool operator==(const Plane&) const = default;
};

// A rectangle as the renderer draws it: every row's run is pixels x0..x1-1, sampled from x0
// whatever part of it is drawn; rows y0..y1-1; u and v are the texture coordinate's planes.
struct RectangleMapping {
    Plane u, v;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool operator==(const RectangleMapping&) const = default;
};

// Where the pixels of one rectangle sample one texture.
struct TextureMaps {
    // The texture they were made for.
    int width = 0, height = 0;
    bool bilinear = false, repeat = false;

    // Across, one entry per pixel of the run.
    // Point sampling one texel per pixel: columns first_column + i, copied as runs.
    bool unit_columns = false;
    long long first_column = 0;
    // Bilinear: the run mixes each texel row pair once per column, then neighbours (as the
    // per-pixel sampler chooses for the whole run; column then holds unwrapped columns).
    bool rows_first = false;
    std::vector<std::int32_t> column;       // the texel column (point; bilinear per pixel: wrapped)
    std::vector<std::int32_t> next_column;  // bilinear per pixel: its right neighbour, wrapped
    std::vector<std::uint8_t> column_weight;  // bilinear: of the right neighbour, in 1/256

    // Up, one entry per row of the rectangle: the texel row; bilinear, the row above and its weight.
    std::vector<std::int32_t> row, next_row;
    std::vector<std::uint8_t> row_weight;

    bool made_for(const Texture2D& t) const;
    void make(const Texture2D& t, const RectangleMapping& mapping);
    std::size_t bytes() const;
};

// The maps of one rectangle for its material's main and mask textures.
struct RectangleMaps {
    RectangleMapping mapping;
    TextureMaps main, mask;
    bool made = false;

    // A rectangle can be drawn from maps when its texture coordinate follows the axes (u along
    // x only, v along y only), its planes are finite, and it samples a texture that a plain
    // row copy would not draw faster.
    static bool suits(const RectangleMapping& mapping, const SpanMaterial& material);
    // Makes the maps fit mapping and the material's textures, remaking only what differs.
    // Returns true when anything was made.
    bool fit(const RectangleMapping& mapping, const SpanMaterial& material);
    std::size_t bytes() const { return main.bytes() + mask.bytes(); }
};

// Pixels x0..x1-1 of row y of a rectangle (inside its mapping), shaded from its maps as
// shade_span shades them per pixel.
void shade_mapped(FrameBuffer& frame, const SpanMaterial& material, const RectangleMaps& maps, int y, int x0, int x1,
                  SpanScratch& scratch);

// The maps of every rectangle a renderer draws, by the renderer (DrawItem::source) and the
// rectangle's place in its mesh. Maps of renderers that went are dropped by keep_only.
class MapCache {
public:
    // The maps of source's rectangle-th rectangle (empty the first time).
    RectangleMaps& of(const void* source, int rectangle);
    // Drops the maps of every source not among sources. The same list as last time, with no
    // source added meanwhile, costs one comparison.
    void keep_only(std::span<const void* const> sources);
    std::size_t bytes() const;

private:
    std::unordered_map<const void*, std::vector<RectangleMaps>> by_source_;
    std::vector<const void*> kept_;
    std::vector<const void*> sorted_;
    bool added_ = false;
};

}  // namespace engine::render_detail
