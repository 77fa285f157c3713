#pragma once
// The region search told as a plain two-queue breadth-first walk, one neighbour at a time, with
// the lock mask replaced by a fresh zeroed array. Slow on purpose: it is the yardstick the fast
// fills are compared with, so it follows the member table word for word and shares no code
// with them.

#include <cstdint>
#include <vector>

#include "canvas/region_fill.h"
#include "engine/math/color.h"

namespace chromble::canvas::reference {

// The canvas fields the region operations read and write, as the canvas holds them.
struct Canvas {
    int texWidth = 0;
    int texHeight = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> maskPixels;
    std::vector<std::uint8_t> lockMaskPixels;
    engine::Color32 paintColor{255, 0, 0, 255};
    std::uint8_t paintThreshold = 128;
    bool canDrawOnBlack = true;
};

enum class Outcome { OutOfRange, Rejected, Searched };

struct Report {
    Outcome outcome = Outcome::Rejected;
    int taken = 0;  // pixels painted or marked by the search
};

Report Run(RegionOperation operation, Canvas& canvas, int x, int y);

}  // namespace chromble::canvas::reference
