#pragma once
// The pattern stamp: a disc of the brush radius whose pixels take the texels of a pattern
// picture tiled over the whole canvas from its origin, so overlapping strokes continue one
// seamless tiling. Canvas pixel (px, py) takes texel (px mod width, py mod height).
//
//   PatternStamp pattern;
//   pattern.read(picture);                                   // when a pattern is chosen
//   pattern.stamp(pixels, x, y, {.radius = 8, .additive = false}, lockMask);

#include <array>
#include <cstdint>
#include <vector>

#include "canvas/blend_table.h"
#include "canvas/disc_spans.h"
#include "canvas/disc_spans_chunks.h"
#include "canvas/pixel_view.h"

namespace chromble::canvas {

struct PatternPaint {
    int radius = 0;         // disc radius in pixels (the brush size); 0 or less paints nothing
    bool additive = true;   // blend toward the texel instead of copying it
    float strength = 0.5f;  // blend strength of an additive stamp
};

class PatternStamp {
public:
    // Reads the pattern picture, untinted: each channel c (byte / 255 as float) becomes
    // trunc(c * 255).
    //
    // picture: RGBA8 texels, texel (x, y) at byte 4 * (y * width + x), row 0 first.
    // Returns false, keeping the previous pattern, when the picture has a negative size or no
    // data for its texels. An empty picture (0 texels) is read and stamps nothing.
    bool read(ConstPixelView picture);

    // Stamps the disc centred on canvas pixel (x, y): the same footprint as the circle brush,
    // clipped to the canvas.
    //
    // paint: overwrite copies the texel's four bytes (alpha included). Additive blends toward
    //        the texel the way the circle brush blends toward its colour:
    //        mix(pixel, texel, strength * (texelAlpha / 255)) for R, G, B, and for A
    //        mix(pixel, texelAlpha, strength) when the texel is opaque, else A is unchanged.
    // lock:  optional lock mask of the canvas's size; when present only pixels whose mask byte
    //        is 1 are painted. A mask of another size is an error: logged, nothing painted.
    // Before any pattern was read (or with an empty one) the stamp paints nothing.
    void stamp(PixelView pixels, int x, int y, const PatternPaint& paint, ConstPixelView lock = {});

    // The same with the additive blend's vector path chosen (BlendTable::can_run must allow
    // it); every path gives the same bytes, and tests run each one the processor can.
    void stamp(PixelView pixels, int x, int y, const PatternPaint& paint, ConstPixelView lock,
               BlendTable::Path path);

    bool loaded() const { return width_ > 0 && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The texels column by column: texel (tx, ty) at 4 * (tx * height + ty).
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    // The clamped blend factors of an additive stamp for each texel alpha, built once per
    // strength, so a stamp does no division per pixel.
    struct BlendFactors {
        std::array<float, 256> rgb{};
        std::array<float, 256> alpha{};
        std::uint32_t strength_bits = 0;
        bool built = false;
        void prepare(float strength);
    };

    // An additive stamp by rows, in integers (a lock only masks pixels off): for each texel channel, scale and offset
    // with (pixel * scale + offset) >> 8 equal to the float blend for all 256 pixel values
    // (checked for every value when built), four channels of a texel side by side, rows in
    // `rows_` order. Texels where some channel has no such form are marked irregular and
    // blended by the float rule. Built once per pattern and strength.
    struct LinearForms {
        std::vector<std::uint16_t> scale, offset;
        std::vector<std::uint8_t> irregular;
        std::uint32_t strength_bits = 0;
        bool built = false;
    };
    // The forms again for the chunk kernels (see DiscChunks): the pattern's texel rows carried
    // on past the right edge to `row_length` = width + the chunks' width in texels, and the rows
    // carried on past the top to height + the chunks' height, so a chunk's forms lie at a fixed
    // distance (`whole_at`, `masked_at`: 4 * ((dy - bottom) * row_length + dx - left)) from
    // the stamp's first form, wherever the stamp falls on the tiling: the kernel does no
    // address arithmetic beyond one add (bench stamp/pattern/r32, about a fifth faster than
    // looking up each chunk's row). Irregular texels take the form that leaves a pixel as it
    // is (scale 256, offset 0) and are blended afterwards by the float rule;
    // `irregular_before[i]` counts them before form i, so rows without any are skipped at
    // once. Built once per pattern, strength and chunk size; patterns too large for it
    // (kMaxChunkFormTexels) go row by row.
    struct ChunkForms {
        static constexpr std::size_t kMaxChunkFormTexels = std::size_t{1} << 18;
        std::vector<std::uint16_t> scale, offset;
        std::vector<std::uint32_t> irregular_before;
        bool any_irregular = false;
        int row_length = 0, rows = 0;
        bool built = false;
        int chunk_radius = 0, chunk_lanes = 0;  // the chunks whose distances are below
        std::vector<std::ptrdiff_t> whole_at, masked_at;
        // The texels themselves in the same layout (4 bytes each, so at the same distances),
        // for copies under a lock; built once per pattern and chunk size, independent of the
        // strength.
        std::vector<std::uint8_t> texels;
        bool texels_built = false;
    };
    void prepare_linear(float strength);
    // Lays out the chunk forms (or, for `copy`, the chunk texels); false when too large.
    bool prepare_chunk_forms(bool copy);
    // A stamp clear of the edges by the disc's chunks, optionally under `lock`; a copy comes
    // here only under a lock. False, touching nothing, where the chunks cannot take it.
    bool stamp_chunks(PixelView pixels, int x, int y, BlendTable::Path path, ConstPixelView lock, bool copy);
    void stamp_additive(PixelView pixels, int x, int y, ConstPixelView lock);
    void stamp_copy(PixelView pixels, int x, int y);

    std::vector<std::uint8_t> bytes_;
    // The texels row by row, each row followed by its first texels again (kRowPad of them,
    // wrapping), so that a run of four texels can be read from any column.
    static constexpr int kRowPad = 3;
    std::vector<std::uint8_t> rows_;
    int width_ = 0;
    int height_ = 0;
    DiscSpans disc_;
    DiscChunks chunks_;
    BlendFactors factors_;
    LinearForms linear_;
    ChunkForms chunk_forms_;
};

}  // namespace chromble::canvas
