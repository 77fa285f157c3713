#pragma once
// Where a tap-to-fill lands when the finger's centre is on an outline: the outline layer's
// lines (pixels the mask covers, alpha not 0) are no area a child means to colour, and a fill
// seeded on one tints the fringe of every line it touches. The tap goes to the nearest pixel
// the mask leaves clear within `reach` pixels (a fingertip), or, with none, nowhere.

#include <optional>

#include "canvas/pixel_view.h"

namespace chromble::canvas {

struct SeedPoint {
    int x = 0, y = 0;
    bool operator==(const SeedPoint&) const = default;
};

// (x, y) itself when the mask is clear there (or reach is 0); else the nearest clear pixel by
// distance within reach (ties: the first row, then the first column); none without one.
std::optional<SeedPoint> nearest_clear_seed(ConstPixelView mask, int x, int y, int reach);

}  // namespace chromble::canvas
