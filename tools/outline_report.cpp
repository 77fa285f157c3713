/*
 * Judges a finished picture in three passes over the same pixels: a raw check of the colour
 * values, a labelling of the open areas between the line cells, and a measure of the drawn box.
 * Each broken rule adds a sentence to the problems and the checks go on, so one report can name
 * several. Areas that reach the top row count as background; the rest feed the inside figures.
 */
#include "tools/outline_report.h"

#include <algorithm>
#include <cstdlib>

#include "tools/outline.h"
#include "tools/regions.h"

namespace chromble::content {

OutlineReport report_outline(const engine::Image& picture) {
    OutlineReport out;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        const std::uint8_t* p = &picture.rgba[i];
        const bool line = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
        const bool clear = p[3] == 0;
        if (!line && !clear) out.binary = false;
    }
    if (!out.binary) out.problems.push_back("pixels that are neither opaque black nor transparent");

    const Mask lines = line_cells(picture);
    const Regions found = find_regions(lines);
    // The smallest area and the smallest radius are tracked apart and may come from different
    // regions. Both fields start at 0, so `first` has to let the first inside area overwrite them.
    long inside = 0, background = 0;
    bool first = true;
    bool ground = false;  // a scene's ground runs to the page's sides and foot
    for (const Region& r : found.regions) {
        if (!r.touches_top && r.touches_border) ground = true;
        if (r.touches_top) {
            background += r.area;
            continue;
        }
        ++out.inside_areas;
        inside += r.area;
        if (first || r.area < out.smallest_area) out.smallest_area = r.area;
        if (first || r.inner_radius < out.smallest_radius) out.smallest_radius = r.inner_radius;
        first = false;
    }
    // Line pixels stay in this divisor, so thick lines lower the share; a blank page gives 0 and
    // skips the division.
    const long within = static_cast<long>(picture.width) * picture.height - background;
    out.inside_share = within > 0 ? static_cast<double>(inside) / static_cast<double>(within) : 0.0;

    if (out.inside_areas == 0) out.problems.push_back("no inside area");
    // Every subject has parts a child colours differently.
    if (out.inside_areas == 1) out.problems.push_back("only one area to colour");
    if (out.inside_areas > 0 && out.smallest_area < kMinInsideArea)
        out.problems.push_back("an inside area of " + std::to_string(out.smallest_area) + " pixels");
    if (out.inside_areas > 0 && out.smallest_radius < kMinInsideRadius)
        out.problems.push_back("an inside area only " + std::to_string(out.smallest_radius * 2) + " pixels wide");
    // A leaked body leaves little more than lines inside the drawing's outer edge.
    if (out.inside_share < 0.3) out.problems.push_back("little inside area: " + std::to_string(out.inside_share));

    if (const auto b = drawn_bounds(picture)) {
        out.bounds = *b;
        // Both gaps count empty pixels: on a 580 wide page a box from 36 to 543 leaves 36 on each
        // side.
        const int left = b->min_x, right = picture.width - 1 - b->max_x;
        const int bottom = b->min_y, top = picture.height - 1 - b->max_y;
        if (ground) {
            if (top < kMinMargin) out.problems.push_back("margin under the minimum");
        } else {
            if (std::min({left, right, bottom, top}) < kMinMargin) out.problems.push_back("margin under the minimum");
            if (std::abs(left - right) > 2 || std::abs(top - bottom) > 2) out.problems.push_back("not centred");
        }
        // At 580 wide the fitted width is 508, so a drawing 458 wide passes on width alone.
        const double fill_x = static_cast<double>(b->width()) / (picture.width - 2 * kMargin);
        const double fill_y = static_cast<double>(b->height()) / (picture.height - 2 * kMargin);
        if (std::max(fill_x, fill_y) < 0.9) out.problems.push_back("drawing not fitted to the page");
    } else {
        out.problems.push_back("empty picture");
    }
    return out;
}

}  // namespace chromble::content
