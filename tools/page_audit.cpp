/*
 * Labels the open areas of the picture, lists those whose inner radius is under half a fingertip,
 * and takes stroke ends from the tidying code's own search. Both lists are flipped from grid rows,
 * bottom first, to top-down page rows.
 */
#include "tools/page_audit.h"

#include <cmath>

#include "tools/distance_field.h"
#include "tools/outline.h"
#include "tools/regions.h"
#include "tools/page_tidy.h"

namespace chromble::content {
PageAudit audit_page(const engine::Image& picture, const PageAuditSettings& s) {
    PageAudit out;
    const Mask lines = line_cells(picture);
    const Regions found = find_regions(lines);
    const int w = lines.width, h = lines.height;

    long inside = 0;
    // Screen pixels to page pixels: 40 at scale 1.0 gives a radius of 20, and a larger scale
    // lowers it.
    const float fingertip_radius = s.fingertip_px / 2.0f / s.screen_scale;
    for (const Region& r : found.regions) {
        if (r.touches_top) continue;
        inside += r.area;
        if (r.inner_radius < fingertip_radius)
            out.thin_areas.push_back({{r.seed_x, h - 1 - r.seed_y}, r.area, r.inner_radius});
    }
    out.page_share = static_cast<double>(inside) / (static_cast<double>(w) * h);

    TidySettings tidy;
    tidy.min_branch = s.min_branch;
    tidy.outside_reach = s.outside_reach;
    for (const StrokeEnd& e : dangling_ends(lines, tidy)) out.dangling_ends.push_back({e.x, h - 1 - e.y});
    return out;
}

}  // namespace chromble::content
