/*
 * Labels a picture's cells in two passes, then marks where labels meet. A flood fill groups
 * neighbouring cells of similar colour and counts each group's size. A breadth-first spread then
 * hands the labels of the large groups to the rest of the subject. The resulting grid, with -1 for
 * unlabelled cells, is what segment_borders reads.
 */
#include "tools/colour_segments.h"

#include <cmath>
#include <deque>
#include <vector>

namespace chromble::content {
namespace {

float colour_step(const std::uint8_t* a, const std::uint8_t* b) {
    const float dr = float(a[0]) - float(b[0]);
    const float dg = float(a[1]) - float(b[1]);
    const float db = float(a[2]) - float(b[2]);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// Paired offsets of the four edge neighbours; diagonal cells do not connect.
constexpr int kDx[4] = {0, 1, -1, 0};
constexpr int kDy[4] = {-1, 0, 0, 1};

}  // namespace

Grid<int> colour_segments(const engine::Image& art, const Mask& inside, const Mask& skip,
                          const SegmentSettings& settings) {
    const int w = art.width, h = art.height;
    Grid<int> raw(w, h, -1);
    std::vector<int> area;
    std::vector<int> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Skipped cells stay -1 here, so a stroke parts the areas on its two sides and adds to
            // neither one's size.
            if (!inside.at(x, y) || skip.at(x, y) || raw.at(x, y) >= 0) continue;
            const int id = static_cast<int>(area.size());
            area.push_back(0);
            // Labelled before it is pushed, so a cell enters the stack once and is counted once.
            raw.at(x, y) = id;
            stack.assign(1, y * w + x);
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                ++area[id];
                const int cx = i % w, cy = i / w;
                for (int k = 0; k < 4; ++k) {
                    const int nx = cx + kDx[k], ny = cy + kDy[k];
                    if (!raw.contains(nx, ny) || !inside.at(nx, ny) || skip.at(nx, ny) || raw.at(nx, ny) >= 0)
                        continue;
                    // Measured from the neighbouring cell, not from where the fill began, so
                    // gentle shading stays in one area: at a tolerance of 30, reds of 200, 180 and
                    // 160 join although the ends differ by 40.
                    if (colour_step(art.pixel(cx, cy), art.pixel(nx, ny)) > settings.colour_tolerance) continue;
                    raw.at(nx, ny) = id;
                    stack.push_back(ny * w + nx);
                }
            }
        }
    }

    // Large areas keep their label; every other inside cell takes the label of the nearest large
    // area, spreading breadth-first through the subject.
    Grid<int> out(w, h, -1);
    std::deque<int> queue;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int id = raw.at(x, y);
            if (id >= 0 && area[id] >= settings.min_area) {
                out.at(x, y) = id;
                // All large areas are queued before the spread starts, so they grow in step and a
                // cell goes to the one reaching it first.
                queue.push_back(y * w + x);
            }
        }
    }
    if (queue.empty()) {
        // Nothing large: the whole subject is one area.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inside.at(x, y)) out.at(x, y) = 0;
        return out;
    }
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        const int cx = i % w, cy = i / w;
        for (int k = 0; k < 4; ++k) {
            const int nx = cx + kDx[k], ny = cy + kDy[k];
            // Colour and skip are not tested, so labels run across strokes and specks alike.
            if (!out.contains(nx, ny) || !inside.at(nx, ny) || out.at(nx, ny) >= 0) continue;
            out.at(nx, ny) = out.at(cx, cy);
            queue.push_back(ny * w + nx);
        }
    }
    return out;
}

Mask segment_borders(const Grid<int>& labels) {
    Mask out(labels.width, labels.height, 0);
    for (int y = 0; y < labels.height; ++y) {
        for (int x = 0; x < labels.width; ++x) {
            const int id = labels.at(x, y);
            if (id < 0) continue;
            for (int k = 0; k < 4; ++k) {
                const int nx = x + kDx[k], ny = y + kDy[k];
                if (!labels.contains(nx, ny)) continue;
                const int other = labels.at(nx, ny);
                // Both sides of a meeting are marked, but an edge against -1 is not: labels 0 0 3
                // 3 give 0 1 1 0.
                if (other >= 0 && other != id) {
                    out.at(x, y) = 1;
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace chromble::content
