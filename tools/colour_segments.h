#pragma once
// Splits colour clip art into its flat colour areas, so that an outline can be drawn where two
// large areas meet (a stegosaurus's plates against its body) while shading and small specks
// melt into their surroundings.

#include "engine/io/image.h"
#include "tools/grid.h"

namespace chromble::content {

struct SegmentSettings {
    float colour_tolerance = 30.0f;  // largest RGB step between neighbours inside one area
    int min_area = 2500;             // smaller areas are absorbed by the nearest large one
};

// Labels every cell of `inside` (1 = part of the subject) with the large colour area it
// belongs to; cells outside get -1. `skip` cells (dark strokes) are absorbed like small areas.
Grid<int> colour_segments(const engine::Image& art, const Mask& inside, const Mask& skip,
                          const SegmentSettings& settings);

// Cells of `inside` that have a 4-neighbour inside with another label: where areas meet.
Mask segment_borders(const Grid<int>& labels);

}  // namespace chromble::content
