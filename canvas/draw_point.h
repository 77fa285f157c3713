#pragma once
// Single-pixel writes: the colour's four bytes overwrite one pixel, with no blending and no
// lock test. The region fills paint through these.

#include <cstddef>

#include "canvas/pixel_view.h"
#include "engine/math/color.h"

namespace chromble::canvas {

// Writes `color` to pixel (x, y). Returns false, writing nothing, when (x, y) is not on the
// canvas (a coordinate that would land on another row is rejected too).
bool draw_point(PixelView pixels, int x, int y, engine::Color32 color);

// Writes `color` to the four bytes starting at `byte_index`. Returns false, writing nothing,
// when they do not all lie inside the buffer.
bool draw_point(PixelView pixels, std::ptrdiff_t byte_index, engine::Color32 color);

}  // namespace chromble::canvas
