#pragma once
// Small picture operations for the contact sheet: scaling by area averaging and placing one
// picture over another. Coordinates here are top-down (row 0 at the top), the way a sheet is
// laid out; the images themselves keep engine::Image's bottom-first rows.

#include <cstdint>

#include "engine/io/image.h"

namespace chromble::content {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A new width x height image filled with one colour.
engine::Image blank_image(int width, int height, Rgba8 colour);

// `source` resized to width x height; each target pixel averages the source area it covers,
// weighting colour by alpha so transparent pixels do not darken the edges.
engine::Image scale_image(const engine::Image& source, int width, int height);

// Draws `picture` over `target` with its top-left corner at (left, top), blending by alpha.
// Parts off the target are skipped.
void draw_over(engine::Image& target, const engine::Image& picture, int left, int top);

// Fills a rectangle (top-down coordinates), clipped to the target.
void fill_rect(engine::Image& target, int left, int top, int width, int height, Rgba8 colour);

// A checkerboard that shows transparency.
void fill_checker(engine::Image& target, int left, int top, int width, int height, int cell);

}  // namespace chromble::content
