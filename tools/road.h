#pragma once
// A road under a vehicle: a long wide subject leaves most of a portrait page empty, and a
// road gives the page a second thing to colour.

#include "tools/grid.h"

namespace chromble::content {

struct RoadSettings {
    float line_width = 12.0f;
    int margin = 36;      // from the page's left and right edges
    int width = 84;       // between the road's two lines
    int overlap = 4;      // the top line runs this far up into the wheels, so they stand on it
    int dash = 36, gap = 28, dash_height = 10;
    bool to_edges = false;  // runs off the page at both sides instead of ending in closed ends
};

// Draws the road into `lines` (rows bottom first) right under the lowest drawn cell: two long
// lines closed at their ends, so the road is an area of its own, and dashes along its middle.
// Returns false (and draws nothing) when the page has no room under the drawing.
bool add_road(Mask& lines, const RoadSettings& settings = {});

}  // namespace chromble::content
