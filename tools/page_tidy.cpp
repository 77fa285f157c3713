#include "tools/page_tidy.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/distance_field.h"
#include "tools/outline.h"
#include "tools/regions.h"
#include "tools/skeleton.h"

namespace chromble::content {
namespace {

// Pockets up to this many cells with no neighbour to join are filled: an eye, a hub.
constexpr int kSolidPocket = 2500;

constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

int neighbours(const Mask& m, int x, int y) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += m.contains(x + kDx[k], y + kDy[k]) && m.at(x + kDx[k], y + kDy[k]);
    return n;
}

struct End {
    int x, y;
    std::vector<std::pair<int, int>> path;  // from the end towards the junction, junction excluded
};

Mask background_of(const Regions& found) {
    Mask bg(found.labels.width, found.labels.height, 0);
    for (std::size_t i = 0; i < found.labels.size(); ++i) {
        const int id = found.labels[i];
        if (id >= 0 && found.regions[static_cast<std::size_t>(id)].touches_top) bg[i] = 1;
    }
    return bg;
}

// Free ends of the skeleton whose stroke leaves a junction and stops in an area, away from the
// background. Loose strokes (no junction: a smile, a seed) are marks drawn whole, not counted.
std::vector<End> find_ends(const Mask& lines, const Mask& skel, const TidySettings& s) {
    const Mask near_bg = dilate(background_of(find_regions(lines)), s.outside_reach);
    // Centre-line ends deep inside a solid part (a nose, a wheel) are no strokes.
    Mask open(lines.width, lines.height, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) open[i] = !lines[i];
    const Grid<float> to_open = squared_distance_to(open);
    const float solid = s.line_width * 0.5f + 3.0f;
    std::vector<End> out;
    for (int y = 0; y < skel.height; ++y) {
        for (int x = 0; x < skel.width; ++x) {
            if (!skel.at(x, y) || neighbours(skel, x, y) != 1 || near_bg.at(x, y)) continue;
            if (to_open.at(x, y) > solid * solid) continue;
            // A stroke that runs off the page (a road, the ground) ends there, not in an area.
            const int edge = static_cast<int>(s.line_width);
            if (x < edge || y < edge || x >= skel.width - edge || y >= skel.height - edge) continue;
            End e{x, y, {{x, y}}};
            int cx = x, cy = y, px = -1, py = -1;
            bool junction = false;
            for (;;) {
                int nx = -1, ny = -1, count = 0;
                for (int k = 0; k < 8; ++k) {
                    const int ax = cx + kDx[k], ay = cy + kDy[k];
                    if (!skel.contains(ax, ay) || !skel.at(ax, ay) || (ax == px && ay == py)) continue;
                    // Diagonal steps past an orthogonal neighbour are the same step.
                    if (e.path.size() >= 2 && ax == e.path[e.path.size() - 2].first && ay == e.path[e.path.size() - 2].second)
                        continue;
                    ++count;
                    nx = ax, ny = ay;
                }
                if (count == 0) break;
                if (count > 1 || neighbours(skel, nx, ny) > 2) {
                    junction = true;
                    break;
                }
                px = cx, py = cy, cx = nx, cy = ny;
                e.path.emplace_back(cx, cy);
                if (e.path.size() > static_cast<std::size_t>(skel.width) * skel.height) break;
            }
            if (junction && static_cast<int>(e.path.size()) >= s.min_branch) out.push_back(std::move(e));
        }
    }
    return out;
}

void draw_segment(Mask& m, int x0, int y0, int x1, int y1) {
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + static_cast<int>(std::lround(static_cast<double>(x1 - x0) * i / steps));
        const int y = y0 + static_cast<int>(std::lround(static_cast<double>(y1 - y0) * i / steps));
        if (m.contains(x, y)) m.at(x, y) = 1;
    }
}

// Redraws the lines around the centre-line cells that went (`removed`) or came (`added`) from
// the centre lines `skel` at one width, keeping solid parts; everywhere else the lines stay as
// they were, cell for cell.
void redraw(Mask& lines, const Mask& skel, const Mask& removed, const Mask& added, float line_width) {
    const float half = line_width * 0.5f;
    const Mask solid = dilate(erode(lines, half + 1.5f), half + 1.5f);
    Mask fresh = unite(dilate(skel, half), solid);
    fresh = erode(dilate(fresh, 2.0f), 2.0f);
    fresh = dilate(erode(fresh, 2.0f), 2.0f);
    const Mask zone = dilate(removed, half + 3.0f);
    const Mask grown = dilate(added, half);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (zone[i]) lines[i] = fresh[i];
        if (grown[i]) lines[i] = 1;
    }
    fill_small_pockets(lines, kMinInsideArea, kMinInsideRadius);
}

}  // namespace

std::vector<StrokeEnd> dangling_ends(const Mask& lines, const TidySettings& s) {
    std::vector<StrokeEnd> out;
    for (const End& e : find_ends(lines, skeleton(lines), s)) out.push_back({e.x, e.y});
    return out;
}

int tidy_stroke_ends(Mask& lines, const TidySettings& s) {
    Mask skel = skeleton(lines);
    const std::vector<End> ends = find_ends(lines, skel, s);
    if (ends.empty()) return 0;
    Grid<int> own(skel.width, skel.height, -1);
    for (std::size_t i = 0; i < ends.size(); ++i)
        for (auto [x, y] : ends[i].path) own.at(x, y) = static_cast<int>(i);
    const int tail = std::min<int>(12, s.min_branch - 1);
    Mask removed(skel.width, skel.height, 0), added(skel.width, skel.height, 0);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const End& e = ends[i];
        const auto [bx, by] = e.path[static_cast<std::size_t>(tail)];
        double dx = e.x - bx, dy = e.y - by;
        const double len = std::hypot(dx, dy);
        bool carried = false;
        if (len > 1e-6) {
            dx /= len, dy /= len;
            for (int t = 2; t <= static_cast<int>(s.reach) && !carried; ++t) {
                const int rx = static_cast<int>(std::lround(e.x + dx * t)), ry = static_cast<int>(std::lround(e.y + dy * t));
                if (!skel.contains(rx, ry)) break;
                if (skel.at(rx, ry) && own.at(rx, ry) != static_cast<int>(i)) {
                    draw_segment(added, e.x, e.y, rx, ry);
                    carried = true;
                }
            }
        }
        if (!carried)
            for (auto [x, y] : e.path) skel.at(x, y) = 0, removed.at(x, y) = 1;
    }
    redraw(lines, skel, removed, added, s.line_width);
    return static_cast<int>(ends.size());
}

int join_thin_areas(Mask& lines, const TidySettings& s) {
    const float reach = s.line_width + 2.0f;
    const float keep = s.line_width * 0.5f + 3.0f;
    int joined = 0;
    std::vector<std::pair<int, int>> stuck;  // seeds of areas with no neighbour to join
    for (int round = 0; round < 60; ++round) {
        const Regions found = find_regions(lines);
        int pick = -1;
        for (std::size_t i = 0; i < found.regions.size(); ++i) {
            const Region& r = found.regions[i];
            if (r.touches_top || r.inner_radius >= s.fingertip_radius) continue;
            if (std::find(stuck.begin(), stuck.end(), std::make_pair(r.seed_x, r.seed_y)) != stuck.end()) continue;
            if (pick < 0 || r.area < found.regions[static_cast<std::size_t>(pick)].area) pick = static_cast<int>(i);
        }
        if (pick < 0) break;
        // A subject is never joined into one area: a child colours its parts apart.
        int inside = 0;
        for (const Region& r : found.regions) inside += !r.touches_top;
        if (inside <= 2) break;
        const Region& a = found.regions[static_cast<std::size_t>(pick)];
        const int w = lines.width, h = lines.height;
        Mask in_a(w, h, 0);
        for (std::size_t i = 0; i < lines.size(); ++i) in_a[i] = found.labels[i] == pick;
        const Grid<float> to_a = squared_distance_to(in_a);
        std::vector<int> shared(found.regions.size(), 0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int id = found.labels[i];
            if (id >= 0 && id != pick && to_a[i] <= reach * reach) ++shared[static_cast<std::size_t>(id)];
        }
        int b = -1;
        for (std::size_t i = 0; i < shared.size(); ++i)
            if (shared[i] > 0 && !found.regions[i].touches_top && (b < 0 || shared[i] > shared[static_cast<std::size_t>(b)]))
                b = static_cast<int>(i);
        if (b < 0) {
            // Nothing to join (a ring inside a solid wheel, an eye): a small one becomes solid.
            if (a.area <= kSolidPocket) {
                for (std::size_t i = 0; i < lines.size(); ++i)
                    if (found.labels[i] == pick) lines[i] = 1;
                ++joined;
            } else {
                stuck.emplace_back(a.seed_x, a.seed_y);
            }
            continue;
        }
        Mask in_b(w, h, 0), other(w, h, 0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int id = found.labels[i];
            in_b[i] = id == b;
            other[i] = id >= 0 && id != b && id != pick;
        }
        const Grid<float> to_b = squared_distance_to(in_b), to_other = squared_distance_to(other);
        // The centre line between the two goes, and the lines are drawn again from what is
        // left, so no scraps of the old line stay behind.
        Mask skel = skeleton(lines);
        const float near = s.line_width * 0.5f + 2.0f;
        int opened = 0;
        Mask removed(w, h, 0);
        for (std::size_t i = 0; i < skel.size(); ++i) {
            if (!skel[i] || to_a[i] > near * near || to_b[i] > near * near || to_other[i] <= keep * keep) continue;
            skel[i] = 0;
            removed[i] = 1;
            ++opened;
        }
        if (opened == 0) {
            stuck.emplace_back(a.seed_x, a.seed_y);
            continue;
        }
        redraw(lines, skel, removed, Mask(w, h, 0), s.line_width);
        ++joined;
    }
    return joined;
}

}  // namespace chromble::content
