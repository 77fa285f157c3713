#include "canvas/disc_spans.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace chromble::canvas {
namespace {

// The disc by its definition: offsets in -r..r-1 with dx*dx + dy*dy < r*r.
bool in_disc(std::int64_t r, std::int64_t dx, std::int64_t dy) {
    return dx >= -r && dx < r && dy >= -r && dy < r && dx * dx + dy * dy < r * r;
}

TEST(DiscSpans, HalfWidthsMatchTheDiscDefinition) {
    for (int r = 0; r <= 70; ++r) {
        DiscSpans disc;
        disc.set_radius(r);
        for (int dy = -r - 2; dy <= r + 2; ++dy) {
            const std::int64_t h = disc.half_width(dy);
            for (int dx = -r - 2; dx <= r + 2; ++dx) {
                const bool inside_run = h >= 0 && dx >= -h && dx <= h;
                ASSERT_EQ(inside_run, in_disc(r, dx, dy)) << "r=" << r << " dx=" << dx << " dy=" << dy;
            }
        }
    }
}

TEST(DiscSpans, UntabledRadiiAgreeWithTheExactRule) {
    struct Case {
        std::int64_t r, dy;
    };
    const Case cases[] = {{5000, 0},      {5000, 4999},  {5000, -4999},       {5000, 3000},
                          {46341, 46340}, {INT_MAX, 0},  {INT_MAX, INT_MAX - 1}, {INT_MAX, -123456789}};
    for (const Case& c : cases) {
        const std::int64_t h = DiscSpans::compute_half_width(c.r, c.dy);
        ASSERT_GE(h, 0) << c.r << " " << c.dy;
        EXPECT_TRUE(in_disc(c.r, h, c.dy)) << c.r << " " << c.dy;
        EXPECT_FALSE(in_disc(c.r, h + 1, c.dy)) << c.r << " " << c.dy;
    }
    DiscSpans big;
    big.set_radius(DiscSpans::kMaxTabledRadius + 1);
    EXPECT_EQ(big.half_width(0), DiscSpans::kMaxTabledRadius);
    EXPECT_EQ(big.half_width(-DiscSpans::kMaxTabledRadius - 1), -1);
}

TEST(DiscSpans, RunsAreClippedToTheCanvasForAnyCentre) {
    const int W = 7, H = 5;
    struct Case {
        int r, cx, cy;
    };
    const Case cases[] = {{3, 0, 0},   {3, W, 2},         {3, 3, H},         {4, -3, -3},       {2, W + 1, 0},
                          {9, 3, 2},   {1, W - 1, H - 1}, {1, W, H},         {INT_MAX, 0, 0},   {INT_MAX, INT_MIN, INT_MAX},
                          {5, INT_MAX, INT_MAX}, {5, INT_MIN, INT_MIN}};
    for (const Case& c : cases) {
        DiscSpans disc;
        disc.set_radius(c.r);
        bool seen[H][W] = {};
        disc.for_each_run(c.cx, c.cy, W, H, [&](int py, int x_begin, int x_end) {
            ASSERT_TRUE(py >= 0 && py < H && x_begin >= 0 && x_begin < x_end && x_end <= W);
            for (int x = x_begin; x < x_end; ++x) {
                ASSERT_FALSE(seen[py][x]) << "pixel visited twice";
                seen[py][x] = true;
            }
        });
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_EQ(seen[y][x], in_disc(c.r, std::int64_t{x} - c.cx, std::int64_t{y} - c.cy))
                    << "r=" << c.r << " centre (" << c.cx << ", " << c.cy << ") pixel (" << x << ", " << y << ")";
    }
}

}  // namespace
}  // namespace chromble::canvas
