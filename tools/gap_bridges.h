#pragma once
// Closing the deliberate gaps of line art: a stroke that ends a little short of another line
// (a car window, an ear's inner line) is carried on in its own direction until it meets that
// line, so the area it was meant to close becomes its own area to colour.

#include "tools/grid.h"

namespace chromble::content {

struct BridgeSettings {
    float reach = 40.0f;   // longest bridge, in cells
    int tail = 12;         // cells of a stroke's end that give its direction; shorter spurs are ignored
};

// `centre_lines` is a one-cell-wide skeleton. Returns the bridge cells to add (one cell wide).
Mask gap_bridges(const Mask& centre_lines, const BridgeSettings& settings = {});

}  // namespace chromble::content
