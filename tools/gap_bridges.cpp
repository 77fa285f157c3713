/*
 * Finds the free ends of skeleton strokes and extends each one straight ahead until it comes next
 * to another line. For each end it walks back along the stroke to get a direction, marks the
 * walked cells as its own, then steps a ray forward. The first foreign cell found within reach
 * gets a straight segment drawn to it; an end that finds none adds nothing.
 */
#include "tools/gap_bridges.h"

#include <cmath>
#include <deque>
#include <vector>

namespace chromble::content {
namespace {

constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

int neighbours(const Mask& m, int x, int y) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += m.contains(x + kDx[k], y + kDy[k]) && m.at(x + kDx[k], y + kDy[k]);
    return n;
}

void draw_segment(Mask& m, int x0, int y0, int x1, int y1) {
    // One step per cell along the longer axis leaves no holes, and both ends are included. From
    // (0, 0) to (4, 2) this sets (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2). The max with 1 avoids
    // dividing by zero when the ends coincide.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + static_cast<int>(std::lround(static_cast<double>(x1 - x0) * i / std::max(steps, 1)));
        const int y = y0 + static_cast<int>(std::lround(static_cast<double>(y1 - y0) * i / std::max(steps, 1)));
        if (m.contains(x, y)) m.at(x, y) = 1;
    }
}

}  // namespace

Mask gap_bridges(const Mask& sk, const BridgeSettings& settings) {
    // Bridges go into a separate mask, so an earlier bridge neither changes neighbour counts nor
    // becomes a target for later ends.
    Mask out(sk.width, sk.height, 0);
    Grid<int> own(sk.width, sk.height, -1);  // endpoint id whose stroke end a cell belongs to
    int id = 0;
    for (int y = 0; y < sk.height; ++y) {
        for (int x = 0; x < sk.width; ++x) {
            if (!sk.at(x, y) || neighbours(sk, x, y) != 1) continue;
            ++id;
            // Walk back along the stroke; a junction before `tail` cells means a spur.
            int cx = x, cy = y, px = -1, py = -1, walked = 0;
            bool spur = false;
            std::vector<std::pair<int, int>> path{{x, y}};
            while (walked < 2 * settings.tail) {
                int nx = -1, ny = -1, count = 0;
                for (int k = 0; k < 8; ++k) {
                    const int ax = cx + kDx[k], ay = cy + kDy[k];
                    if (!sk.contains(ax, ay) || !sk.at(ax, ay) || (ax == px && ay == py)) continue;
                    bool seen = false;
                    for (auto [qx, qy] : path) seen |= (qx == ax && qy == ay);
                    if (seen) continue;
                    ++count;
                    nx = ax, ny = ay;
                }
                // A count of 0 is the far end of the stroke and more than 1 is a branching. Either
                // one rejects the stroke before `tail` steps; after that the path walked so far is
                // kept.
                if (count != 1) {
                    spur = walked < settings.tail;
                    break;
                }
                px = cx, py = cy, cx = nx, cy = ny;
                path.emplace_back(cx, cy);
                ++walked;
            }
            if (spur || walked < settings.tail) continue;
            // Without these marks the ray could hit the stroke it started from. Overwriting ids of
            // an earlier end does no harm, as they are compared just with the current id.
            for (auto [qx, qy] : path) own.at(qx, qy) = id;
            // Direction of the stroke's last `tail` cells.
            const auto [bx, by] = path[static_cast<std::size_t>(settings.tail)];
            double dx = x - bx, dy = y - by;
            const double len = std::hypot(dx, dy);
            if (len < 1e-6) continue;
            dx /= len, dy /= len;
            for (int t = 2; t <= static_cast<int>(settings.reach); ++t) {
                const int rx = static_cast<int>(std::lround(x + dx * t)), ry = static_cast<int>(std::lround(y + dy * t));
                if (!sk.contains(rx, ry)) break;
                int hx = -1, hy = -1;
                // The ray's own cell is tried first, then its eight neighbours, so a thin diagonal
                // line cannot slip between two steps.
                for (int k = -1; k < 8 && hx < 0; ++k) {
                    const int ax = k < 0 ? rx : rx + kDx[k], ay = k < 0 ? ry : ry + kDy[k];
                    if (sk.contains(ax, ay) && sk.at(ax, ay) && own.at(ax, ay) != id) hx = ax, hy = ay;
                }
                if (hx >= 0) {
                    draw_segment(out, x, y, hx, hy);
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace chromble::content
