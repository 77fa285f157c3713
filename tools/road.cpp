/*
 * Finds the lowest drawn row of a mask, measures a road downward from it and fills in the lines,
 * ends and dashes as rectangles of cells. The rows of both long lines are worked out and checked
 * before the first fill, so a refusal leaves the mask as it was.
 */
#include "tools/road.h"

#include <cmath>

namespace chromble::content {
namespace {

void fill(Mask& m, int x0, int y0, int x1, int y1) {  // inclusive
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (m.contains(x, y)) m.at(x, y) = 1;
}

}  // namespace

bool add_road(Mask& lines, const RoadSettings& s) {
    int lowest = -1;
    for (int y = 0; y < lines.height && lowest < 0; ++y)
        for (int x = 0; x < lines.width; ++x)
            if (lines.at(x, y)) {
                lowest = y;
                break;
            }
    const int line = static_cast<int>(std::lround(s.line_width));
    if (lowest < 0) return false;
    // With the defaults and lowest = 140, the top line takes rows 133 to 144, the 84 free rows are
    // 49 to 132 and the bottom line takes 37 to 48.
    const int top_hi = lowest + s.overlap, top_lo = top_hi - line + 1;
    const int bottom_hi = top_lo - s.width - 1, bottom_lo = bottom_hi - line + 1;
    const int left = s.to_edges ? 0 : s.margin, right = lines.width - 1 - (s.to_edges ? 0 : s.margin);
    if (bottom_lo < 0 || right - left < 4 * line) return false;
    fill(lines, left, top_lo, right, top_hi);
    fill(lines, left, bottom_lo, right, bottom_hi);
    if (!s.to_edges) {
        fill(lines, left, bottom_lo, left + line - 1, top_hi);
        fill(lines, right - line + 1, bottom_lo, right, top_hi);
    }
    // Dashes centred between the ends, clear of them by at least a gap.
    const int inside = right - left + 1 - (s.to_edges ? 0 : 2 * line) - 2 * s.gap;
    // A row of n dashes needs only n - 1 gaps, so one gap is added before dividing: inside = 300
    // gives 328 / 64 = 5 dashes, spanning 292.
    const int count = (inside + s.gap) / (s.dash + s.gap);
    if (count <= 0) return true;
    const int span = count * s.dash + (count - 1) * s.gap;
    const int mid = (bottom_hi + top_lo) / 2;
    for (int i = 0, x = left + (right - left + 1 - span) / 2; i < count; ++i, x += s.dash + s.gap)
        fill(lines, x, mid - s.dash_height / 2, x + s.dash - 1, mid - s.dash_height / 2 + s.dash_height - 1);
    return true;
}

}  // namespace chromble::content
