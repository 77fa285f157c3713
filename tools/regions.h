#pragma once
// The areas of a line picture as a child's tap-to-fill sees them: 4-connected runs of open
// (non-line) cells. The background is every area that touches the page's top edge; all other
// areas are colourable, among them a scene's ground that runs to the side and bottom edges.

#include <cstdint>
#include <vector>

#include "tools/grid.h"

namespace chromble::content {

struct Region {
    int area = 0;                 // cells
    bool touches_border = false;  // reaches the picture's edge
    // Reaches the page's top edge (the grid's last row): the background, or the sky above a
    // scene whose ground runs to the other edges.
    bool touches_top = false;
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    int seed_x = 0, seed_y = 0;   // one cell of the region (its first in row-major order)
    float inner_radius = 0.0f;    // radius of the largest disc of open cells the region holds
};

struct Regions {
    Grid<int> labels;             // region index per cell, -1 on blocked cells
    std::vector<Region> regions;
};

// Labels the 4-connected areas of the cells where `blocked` is clear. Also measures each
// area's inner radius (distance from its deepest cell to the nearest blocked cell or border).
Regions find_regions(const Mask& blocked);

// The cells one 4-connected flood fill from (x, y) reaches through clear cells of `blocked`.
// An empty mask comes back when the seed itself is blocked or off the grid.
Mask flood_fill(const Mask& blocked, int x, int y);

}  // namespace chromble::content
