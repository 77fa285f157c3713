/*
 * Thins a mask by peeling cells off its edges in two alternating passes, until a full round
 * removes nothing. It works on a padded copy, so the input stays unchanged.
 */
#include "tools/skeleton.h"

#include <vector>

namespace chromble::content {

Mask skeleton(const Mask& mask) {
    const int w = mask.width, h = mask.height;
    // Padded by one clear cell so neighbours never leave the grid.
    Grid<std::uint8_t> g(w + 2, h + 2, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.at(x + 1, y + 1) = mask.at(x, y) ? 1 : 0;

    std::vector<std::size_t> remove;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            // Cells are collected during the scan and cleared after it, so each decision in a pass
            // sees the same grid. Clearing at once would make the result depend on scan order and
            // could eat a line from one side.
            remove.clear();
            for (int y = 1; y <= h; ++y) {
                for (int x = 1; x <= w; ++x) {
                    if (!g.at(x, y)) continue;
                    // Neighbours P2..P9 clockwise from north.
                    const int p[8] = {g.at(x, y - 1), g.at(x + 1, y - 1), g.at(x + 1, y), g.at(x + 1, y + 1),
                                      g.at(x, y + 1), g.at(x - 1, y + 1), g.at(x - 1, y), g.at(x - 1, y - 1)};
                    int count = 0, transitions = 0;
                    for (int k = 0; k < 8; ++k) {
                        count += p[k];
                        transitions += (!p[k] && p[(k + 1) % 8]);
                    }
                    // Under two neighbours means a line end or a lone cell, which must stay; over
                    // six means the cell is still inside the shape. Exactly one clear-to-set step
                    // around the ring means the set neighbours form a single run, so removing the
                    // cell does not split them.
                    if (count < 2 || count > 6 || transitions != 1) continue;
                    // The first pass takes cells open at x + 1 or y + 1, or at both y - 1 and x -
                    // 1; the second mirrors this. Taking opposite sides in turn keeps a
                    // two-cell-wide line from vanishing in one pass.
                    const bool ok = pass == 0 ? (!(p[0] && p[2] && p[4]) && !(p[2] && p[4] && p[6]))
                                              : (!(p[0] && p[2] && p[6]) && !(p[0] && p[4] && p[6]));
                    if (ok) remove.push_back(g.index(x, y));
                }
            }
            for (std::size_t i : remove) g[i] = 0;
            if (!remove.empty()) changed = true;
        }
    }
    Mask out(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = g.at(x + 1, y + 1);
    return out;
}

}  // namespace chromble::content
