/*
 * Checks which pixels walk_line hands to its callback for a given brush size, and how float
 * positions become pixels. The stamps helper records the callbacks in order, so the tests compare
 * whole sequences. Fixed cases pin the spacing and odd input, and random lines then check the
 * path's shape and that larger brushes pick their stamps from the same path.
 */
#include "canvas/line_walker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace chromble::canvas {
namespace {

using engine::Vec2;
using Points = std::vector<std::pair<int, int>>;

Points stamps(Vec2 start, Vec2 end, int brush_size) {
    Points out;
    walk_line(start, end, brush_size, [&](int x, int y) { out.emplace_back(x, y); });
    return out;
}

TEST(LineWalker, StampPositionsAndSpacing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vec2 start, end;
        int brush_size;
        Points expected;
    };
    // The first size / 2 points are skipped, then every (size / 2 + 1)-th is stamped, with integer
    // division: size 10 gives 5, 11, 17, and 23 would pass the end. A one-point path with size 4
    // has no point at index 2, so it yields nothing. NaN must be rejected before truncation, which
    // would turn it into 0.
    const Case cases[] = {
        {"size 10 across", {0, 10}, {20, 10}, 10, {{5, 10}, {11, 10}, {17, 10}}},
        {"size 10 backwards", {20, 10}, {0, 10}, 10, {{15, 10}, {9, 10}, {3, 10}}},
        {"size 11 spaces like 10", {0, 10}, {20, 10}, 11, {{5, 10}, {11, 10}, {17, 10}}},
        {"size 0 stamps every point", {0, 0}, {3, 0}, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"size 1 stamps every point", {2, 5}, {2, 2}, 1, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
        {"size 2 skips the first point", {0, 0}, {4, 0}, 2, {{1, 0}, {3, 0}}},
        {"end point on the rhythm", {0, 0}, {5, 0}, 4, {{2, 0}, {5, 0}}},
        {"diagonal", {0, 0}, {4, 4}, 2, {{1, 1}, {3, 3}}},
        {"steep line", {0, 0}, {2, 6}, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},
        {"shallow line", {0, 0}, {6, 2}, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        {"positions truncate toward zero", {0.9f, 0.9f}, {3.99f, -0.7f}, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"negative positions truncate toward zero", {-2.5f, 1.0f}, {-0.5f, 1.0f}, 0, {{-2, 1}, {-1, 1}, {0, 1}}},
        {"one point, size 0", {7, 7}, {7.5f, 7.2f}, 0, {{7, 7}}},
        {"one point, size 4", {7, 7}, {7, 7}, 4, {}},
        {"NaN walks nothing", {nan, 0}, {5, 0}, 0, {}},
        {"infinity walks nothing", {0, 0}, {inf, 0}, 0, {}},
        {"negative size stamps every point", {0, 0}, {2, 0}, -3, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(stamps(c.start, c.end, c.brush_size), c.expected) << c.name;
}

TEST(LineWalker, VisitsAConnectedPathFromStartToEnd) {
    // The fixed seed repeats the same lines on each run with the same standard library.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> coord(-40, 40);
    for (int i = 0; i < 500; ++i) {
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        const Points path = stamps({float(x0), float(y0)}, {float(x1), float(y1)}, 0);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), std::make_pair(x0, y0));
        EXPECT_EQ(path.back(), std::make_pair(x1, y1));
        // The longer axis moves one pixel per step, so (0, 0) to (2, 6) has 6 + 1 = 7 points.
        EXPECT_EQ(path.size(), std::size_t(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1));
        for (std::size_t k = 1; k < path.size(); ++k) {
            // With the count above, this rules out gaps: neighbours differ by at most one on each
            // axis, diagonals included.
            EXPECT_LE(std::abs(path[k].first - path[k - 1].first), 1);
            EXPECT_LE(std::abs(path[k].second - path[k - 1].second), 1);
        }
        // A larger size stamps exactly every (size / 2 + 1)-th point of the same path.
        const int size = 2 + i % 9;
        const Points spaced = stamps({float(x0), float(y0)}, {float(x1), float(y1)}, size);
        Points every;
        // Size 7 takes path indices 3, 7, 11 and so on; a path too short for the first index
        // leaves both lists empty.
        for (std::size_t k = std::size_t(size / 2); k < path.size(); k += std::size_t(size / 2 + 1)) every.push_back(path[k]);
        EXPECT_EQ(spaced, every) << "size " << size;
    }
}

TEST(LineWalker, TruncationSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(truncate_to_pixel(3.99f), 3);
    EXPECT_EQ(truncate_to_pixel(-3.99f), -3);
    // Casting a float outside the range of int is undefined in C++, so the limits have to be
    // applied before the cast.
    EXPECT_EQ(truncate_to_pixel(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(truncate_to_pixel(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(truncate_to_pixel(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace chromble::canvas
