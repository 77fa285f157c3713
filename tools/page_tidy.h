#pragma once
// Tidies a finished outline for a child's finger: strokes that stop inside an area are carried
// on to the next line when one lies close ahead, or else trimmed back to where they leave a
// line; areas too narrow for a fingertip are joined to the neighbour they share the longest
// line with, where that line touches neither the background nor a third area.

#include <vector>

#include "tools/grid.h"

namespace chromble::content {

struct TidySettings {
    float line_width = 12.0f;
    float reach = 110.0f;          // longest stroke carried on to a line
    int min_branch = 14;           // as the page audit counts stroke ends
    float outside_reach = 10.0f;
    float fingertip_radius = 19.5f;
};

// The cells of every free stroke end that dangles inside the subject, one skeleton cell each
// (rows as in `lines`), as the page audit finds them.
struct StrokeEnd {
    int x = 0, y = 0;
};
std::vector<StrokeEnd> dangling_ends(const Mask& lines, const TidySettings& settings);

// Returns how many stroke ends were carried on or trimmed.
int tidy_stroke_ends(Mask& lines, const TidySettings& settings);

// Returns how many areas were joined to a neighbour.
int join_thin_areas(Mask& lines, const TidySettings& settings);

}  // namespace chromble::content
