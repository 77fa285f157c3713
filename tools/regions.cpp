/*
 * Splits the open cells of a mask into 4-connected areas and measures each one. A shared stack
 * walk does the filling, both for labelling the whole grid and for a single fill from one cell.
 * Labelling runs first; a second pass over a distance field then gives each area its inner radius
 * through those labels.
 */
#include "tools/regions.h"

#include <algorithm>
#include <cmath>

#include "tools/distance_field.h"

namespace chromble::content {
namespace {

// Walks one area from its seed with an explicit stack; calls visit(x, y) for every cell once.
template <typename Open, typename Visit>
void walk(int w, int h, int sx, int sy, Open&& open, Visit&& visit) {
    // The seed is visited without being tested, so callers must pass an open cell inside the grid.
    std::vector<int> stack{sy * w + sx};
    visit(sx, sy);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % w, y = i / w;
        const int nx[4] = {x, x + 1, x - 1, x};
        const int ny[4] = {y - 1, y, y, y + 1};
        for (int k = 0; k < 4; ++k) {
            // Bounds come first because `open` reads the grid at these coordinates.
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            if (!open(nx[k], ny[k])) continue;
            // Visiting must make `open` false for the cell. Marking it before the push keeps a
            // cell with two open neighbours from being stacked twice.
            visit(nx[k], ny[k]);
            stack.push_back(ny[k] * w + nx[k]);
        }
    }
}

}  // namespace

Regions find_regions(const Mask& blocked) {
    const int w = blocked.width, h = blocked.height;
    Regions out;
    out.labels = Grid<int>(w, h, -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A label of 0 or more doubles as the visited mark, so each area is walked once, from
            // the first of its cells in the scan.
            if (blocked.at(x, y) || out.labels.at(x, y) >= 0) continue;
            const int id = static_cast<int>(out.regions.size());
            Region r;
            r.seed_x = r.min_x = r.max_x = x;
            r.seed_y = r.min_y = r.max_y = y;
            walk(
                w, h, x, y,
                [&](int cx, int cy) { return !blocked.at(cx, cy) && out.labels.at(cx, cy) < 0; },
                [&](int cx, int cy) {
                    out.labels.at(cx, cy) = id;
                    ++r.area;
                    r.min_x = std::min(r.min_x, cx);
                    r.max_x = std::max(r.max_x, cx);
                    r.min_y = std::min(r.min_y, cy);
                    r.max_y = std::max(r.max_y, cy);
                    if (cx == 0 || cy == 0 || cx == w - 1 || cy == h - 1) r.touches_border = true;
                    if (cy == h - 1) r.touches_top = true;
                });
            out.regions.push_back(r);
        }
    }
    if (out.regions.empty()) return out;

    // Distance to the nearest blocked cell, with the border counting as blocked.
    Mask walls(w + 2, h + 2, 1);
    // Cells shift by one into the padded grid, (0, 0) to (1, 1), and the outer ring stays blocked.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) walls.at(x + 1, y + 1) = blocked.at(x, y);
    const Grid<float> d2 = squared_distance_to(walls);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int id = out.labels.at(x, y);
            if (id < 0) continue;
            Region& r = out.regions[static_cast<std::size_t>(id)];
            r.inner_radius = std::max(r.inner_radius, std::sqrt(d2.at(x + 1, y + 1)));
        }
    }
    return out;
}

Mask flood_fill(const Mask& blocked, int x, int y) {
    Mask reached(blocked.width, blocked.height, 0);
    // An off-grid seed must be ruled out before `at` reads it.
    if (!blocked.contains(x, y) || blocked.at(x, y)) return reached;
    walk(
        blocked.width, blocked.height, x, y,
        [&](int cx, int cy) { return !blocked.at(cx, cy) && !reached.at(cx, cy); },
        [&](int cx, int cy) { reached.at(cx, cy) = 1; });
    return reached;
}

}  // namespace chromble::content
