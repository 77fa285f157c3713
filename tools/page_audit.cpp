#include "tools/page_audit.h"

#include <cmath>

#include "tools/distance_field.h"
#include "tools/outline.h"
#include "tools/regions.h"
#include "tools/skeleton.h"

namespace chromble::content {
namespace {

constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

int neighbours(const Mask& m, int x, int y) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += m.contains(x + kDx[k], y + kDy[k]) && m.at(x + kDx[k], y + kDy[k]);
    return n;
}

// Steps along a one-cell-wide line from an end until it meets a junction or another end;
// returns the cells walked (capped at `limit`) and whether it stopped at a junction.
int branch_length(const Mask& skel, int x, int y, int limit, bool& reached_junction) {
    int px = -1, py = -1, length = 0;
    reached_junction = false;
    while (length < limit) {
        int next_x = -1, next_y = -1, count = 0;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + kDx[k], ny = y + kDy[k];
            if (!skel.contains(nx, ny) || !skel.at(nx, ny) || (nx == px && ny == py)) continue;
            ++count;
            next_x = nx;
            next_y = ny;
        }
        if (count == 0) return length;
        if (count > 1 && length > 0) {
            reached_junction = true;
            return length;
        }
        px = x;
        py = y;
        x = next_x;
        y = next_y;
        ++length;
        if (neighbours(skel, x, y) > 2) {
            reached_junction = true;
            return length;
        }
    }
    return length;
}

}  // namespace

PageAudit audit_page(const engine::Image& picture, const PageAuditSettings& s) {
    PageAudit out;
    const Mask lines = line_cells(picture);
    const Regions found = find_regions(lines);
    const int w = lines.width, h = lines.height;

    Mask background(w, h, 0);
    long inside = 0;
    const float fingertip_radius = s.fingertip_px / 2.0f / s.screen_scale;
    for (std::size_t i = 0; i < found.labels.size(); ++i) {
        const int id = found.labels[i];
        if (id >= 0 && found.regions[static_cast<std::size_t>(id)].touches_border) background[i] = 1;
    }
    for (const Region& r : found.regions) {
        if (r.touches_border) continue;
        inside += r.area;
        if (r.inner_radius < fingertip_radius)
            out.thin_areas.push_back({{r.seed_x, h - 1 - r.seed_y}, r.area, r.inner_radius});
    }
    out.page_share = static_cast<double>(inside) / (static_cast<double>(w) * h);

    const Mask near_background = dilate(background, s.outside_reach);
    const Mask skel = skeleton(lines);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!skel.at(x, y) || neighbours(skel, x, y) != 1 || near_background.at(x, y)) continue;
            bool junction = false;
            const int length = branch_length(skel, x, y, w * h, junction);
            // A loose stroke with two free ends (a smile, a seed) is a mark drawn whole; a stroke
            // that leaves a line and stops in an area is a broken one.
            if (!junction) {
                ++out.loose_marks;
                continue;
            }
            if (length >= s.min_branch) out.dangling_ends.push_back({x, h - 1 - y});
        }
    }
    return out;
}

}  // namespace chromble::content
