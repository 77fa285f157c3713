#include "tools/outline.h"

#include <cmath>

#include "tools/colour_segments.h"
#include "tools/distance_field.h"
#include "tools/gap_bridges.h"
#include "tools/regions.h"
#include "tools/skeleton.h"

namespace chromble::content {
namespace {

constexpr int kDx[4] = {0, 1, -1, 0};
constexpr int kDy[4] = {-1, 0, 0, 1};

// Cells of `shape` with a 4-neighbour outside it (or on the page border): the shape's rim.
// A 4-connected path from inside the shape to outside always steps onto the rim.
Mask rim(const Mask& shape) {
    Mask out(shape.width, shape.height, 0);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            if (!shape.at(x, y)) continue;
            for (int k = 0; k < 4; ++k) {
                const int nx = x + kDx[k], ny = y + kDy[k];
                if (!shape.contains(nx, ny) || !shape.at(nx, ny)) {
                    out.at(x, y) = 1;
                    break;
                }
            }
        }
    }
    return out;
}

int luminance(const std::uint8_t* p) { return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000; }

}  // namespace

Mask line_cells(const engine::Image& picture) {
    Mask out(picture.width, picture.height, 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) out.at(x, y) = picture.pixel(x, y)[3] >= 128 ? 1 : 0;
    return out;
}

int fill_small_pockets(Mask& lines, int min_area, float min_inner_radius, Mask* round) {
    // Filling one pocket never changes another, so one pass finds them all.
    const Regions found = find_regions(lines);
    int filled = 0;
    std::vector<bool> fill(found.regions.size(), false), is_round(found.regions.size(), false);
    for (std::size_t i = 0; i < found.regions.size(); ++i) {
        const Region& r = found.regions[i];
        if (r.touches_border) continue;
        if (r.area < min_area || r.inner_radius < min_inner_radius) {
            fill[i] = true;
            // A disc of the area's size would have radius sqrt(area / pi); a round pocket comes
            // close to it, a sliver stays far below.
            is_round[i] = r.inner_radius >= 0.6f * std::sqrt(static_cast<float>(r.area) / 3.14159f);
            ++filled;
        }
    }
    if (filled == 0) return 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int id = found.labels[i];
        if (id < 0 || !fill[static_cast<std::size_t>(id)]) continue;
        lines[i] = 1;
        if (round && is_round[static_cast<std::size_t>(id)]) (*round)[i] = 1;
    }
    return filled;
}

engine::Image make_outline(const engine::Image* line_art, const engine::Image& colour_art,
                           const OutlineSettings& settings) {
    const int w = colour_art.width, h = colour_art.height;
    const float half = settings.line_width * 0.5f;

    Mask lines(w, h, 0);
    if (line_art) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) lines.at(x, y) = line_art->pixel(x, y)[3] >= 100 ? 1 : 0;
    }

    Mask subject(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) subject.at(x, y) = (colour_art.pixel(x, y)[3] >= 128 || lines.at(x, y)) ? 1 : 0;

    // Seeds are one-cell-wide curves that become lines of the full width. Every cell of the
    // (inset) outer edge away from the lines becomes a line: a 4-connected
    // path from inside to outside must step on the edge, so nothing leaks past it.
    Mask seeds(w, h, 0);
    const Mask edge = rim(line_art && settings.rim_inset > 0 ? erode(subject, settings.rim_inset) : subject);
    const Grid<float> to_line = squared_distance_to(lines);
    const float clearance2 = settings.rim_clearance * settings.rim_clearance;
    for (std::size_t i = 0; i < seeds.size(); ++i)
        if (edge[i] && to_line[i] > clearance2) seeds[i] = 1;

    Mask dark(w, h, 0);
    if (!line_art) {
        if (settings.dark_luminance > 0) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* p = colour_art.pixel(x, y);
                    dark.at(x, y) = (p[3] >= 128 && luminance(p) < settings.dark_luminance) ? 1 : 0;
                }
            seeds = unite(seeds, dark);
        }
    }
    // Line art can leave a part open that its colour art shows (a muzzle, a trunk): borders
    // between large colour areas close it.
    if (settings.detail_area > 0) {
        SegmentSettings s;
        s.colour_tolerance = settings.colour_tolerance;
        s.min_area = settings.detail_area;
        const Grid<int> labels = colour_segments(colour_art, subject, dark, s);
        seeds = unite(seeds, segment_borders(labels));
    }

    // Thick parts drawn as such (eyes, wheels) stay solid; thick parts that only arise where
    // lines from different sources overlap are thinned like any other line.
    Mask drawn = lines;
    if (!line_art && settings.dark_luminance > 0) drawn = dilate(dark, half);
    lines = unite(lines, dilate(seeds, half));
    lines = close(lines, settings.hairline_radius);
    Mask round_pockets(w, h, 0);
    fill_small_pockets(lines, settings.min_area, settings.min_inner_radius, &round_pockets);
    // Lines from the line art, the outer edge and colour borders overlap and differ in width;
    // redrawing their centre lines gives one even width everywhere.
    if (settings.even_width) {
        const Mask solid = unite(dilate(erode(drawn, settings.solid_radius), settings.solid_radius),
                                 dilate(round_pockets, half));
        Mask centre = skeleton(lines);
        if (settings.bridge_reach > 0) {
            BridgeSettings b;
            b.reach = settings.bridge_reach;
            centre = unite(centre, gap_bridges(centre, b));
        }
        lines = unite(dilate(centre, half), solid);
        // Smooth the one-pixel wobble the centre lines carry.
        lines = erode(dilate(lines, 2.0f), 2.0f);
        lines = dilate(erode(lines, 2.0f), 2.0f);
        fill_small_pockets(lines, settings.min_area, settings.min_inner_radius);
    }

    engine::Image out;
    out.width = w;
    out.height = h;
    out.rgba.assign(out.byte_size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (lines.at(x, y)) out.pixel(x, y)[3] = 255;
    return out;
}

}  // namespace chromble::content
