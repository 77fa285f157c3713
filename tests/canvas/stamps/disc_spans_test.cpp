/*
 * Holds two ways of listing a disc's pixels to one brute-force rule, in_disc. DiscSpans gives a
 * half width per row and clipped runs; DiscChunks gives groups of 4 or 8 lanes, some with masks.
 * For both, set comes before the queries, and chunk offsets also need set_width. The tests mark
 * what each class reports on a small grid and compare it with in_disc, so a missing, extra or
 * doubled pixel shows up.
 */
#include "canvas/disc_spans.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "canvas/disc_spans_chunks.h"

namespace chromble::canvas {
namespace {

// The disc by its definition: offsets in -r..r-1 with dx*dx + dy*dy < r*r.
bool in_disc(std::int64_t r, std::int64_t dx, std::int64_t dy) {
    // The range checks come first, so squares are formed just for offsets within r; at r = INT_MAX
    // their sum still stays below 2^63. The strict comparison drops the offset -r, and radius 0
    // holds no pixel.
    return dx >= -r && dx < r && dy >= -r && dy < r && dx * dx + dy * dy < r * r;
}

TEST(DiscSpans, HalfWidthsMatchTheDiscDefinition) {
    for (int r = 0; r <= 70; ++r) {
        DiscSpans disc;
        disc.set_radius(r);
        // Two rows and columns beyond the radius are scanned too, so rows outside the disc must
        // report an empty half width.
        for (int dy = -r - 2; dy <= r + 2; ++dy) {
            const std::int64_t h = disc.half_width(dy);
            for (int dx = -r - 2; dx <= r + 2; ++dx) {
                // A half width h means 2h + 1 pixels around the centre column. For r = 3 and dy =
                // 0, h is 2, because 4 < 9 while 9 is not.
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
    // 46341 is the smallest radius whose square exceeds a 32-bit int. For 5000 and 3000 the bound
    // is exact: 4000 * 4000 equals 25000000 - 9000000, so the strict rule leaves h at 3999.
    const Case cases[] = {{5000, 0},      {5000, 4999},  {5000, -4999},       {5000, 3000},
                          {46341, 46340}, {INT_MAX, 0},  {INT_MAX, INT_MAX - 1}, {INT_MAX, -123456789}};
    for (const Case& c : cases) {
        const std::int64_t h = DiscSpans::compute_half_width(c.r, c.dy);
        ASSERT_GE(h, 0) << c.r << " " << c.dy;
        EXPECT_TRUE(in_disc(c.r, h, c.dy)) << c.r << " " << c.dy;
        // Together with the check above this pins h to one value: h is inside and the next pixel
        // is not.
        EXPECT_FALSE(in_disc(c.r, h + 1, c.dy)) << c.r << " " << c.dy;
    }
    DiscSpans big;
    // One past the table limit, where the widest row must still be r - 1 and row -r must be empty.
    big.set_radius(DiscSpans::kMaxTabledRadius + 1);
    EXPECT_EQ(big.half_width(0), DiscSpans::kMaxTabledRadius);
    EXPECT_EQ(big.half_width(-DiscSpans::kMaxTabledRadius - 1), -1);
}

TEST(DiscSpans, RunsAreClippedToTheCanvasForAnyCentre) {
    const int W = 7, H = 5;
    struct Case {
        int r, cx, cy;
    };
    // Centres sit inside, on and beyond the edges, then at the ends of int, where adding the
    // radius in 32 bits would overflow.
    const Case cases[] = {{3, 0, 0},   {3, W, 2},         {3, 3, H},         {4, -3, -3},       {2, W + 1, 0},
                          {9, 3, 2},   {1, W - 1, H - 1}, {1, W, H},         {INT_MAX, 0, 0},   {INT_MAX, INT_MIN, INT_MAX},
                          {5, INT_MAX, INT_MAX}, {5, INT_MIN, INT_MIN}};
    for (const Case& c : cases) {
        DiscSpans disc;
        disc.set_radius(c.r);
        bool seen[H][W] = {};
        disc.for_each_run(c.cx, c.cy, W, H, [&](int py, int x_begin, int x_end) {
            // This check must precede the writes to seen, which it keeps in bounds. Runs are
            // half-open and never empty. A failed ASSERT leaves just the lambda, so later runs are
            // still visited.
            ASSERT_TRUE(py >= 0 && py < H && x_begin >= 0 && x_begin < x_end && x_end <= W);
            for (int x = x_begin; x < x_end; ++x) {
                ASSERT_FALSE(seen[py][x]) << "pixel visited twice";
                seen[py][x] = true;
            }
        });
        // Offsets from the centre are taken in 64 bits because x - INT_MIN does not fit an int.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_EQ(seen[y][x], in_disc(c.r, std::int64_t{x} - c.cx, std::int64_t{y} - c.cy))
                    << "r=" << c.r << " centre (" << c.cx << ", " << c.cy << ") pixel (" << x << ", " << y << ")";
    }
}

TEST(DiscChunks, EveryDiscPixelIsPaintedByExactlyOneLaneAndMaskedLanesComeLast) {
    for (int lanes : {4, 8}) {
        for (int r : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 31, 32, 33, 64, 100, DiscChunks::kMaxRadius}) {
            DiscChunks chunks;
            ASSERT_TRUE(chunks.set(r, lanes));
            const int size = 2 * r + 2 * lanes;  // the disc and any lane past it, around (o, o)
            const int o = r + lanes;
            std::vector<int> painted(static_cast<std::size_t>(size) * size, 0);
            // Marks pixels painted by whole chunks alone, so that a masked-off lane can be excused
            // over those and not over pixels of another masked chunk.
            std::vector<bool> written(painted.size(), false);
            // Maps an offset from the centre to a grid index: for r = 1 and 4 lanes, size is 10
            // and o is 5, so (0, 0) lands on 55. It uses EXPECT because ASSERT cannot return from
            // a lambda that yields a value.
            auto at = [&](int dx, int dy) {
                EXPECT_TRUE(dx >= chunks.left() && dx < chunks.right() && dy >= chunks.bottom() && dy < chunks.top())
                    << "lane outside the extent, r=" << r << " lanes=" << lanes;
                return static_cast<std::size_t>(dy + o) * size + static_cast<std::size_t>(dx + o);
            };
            for (const DiscChunks::Chunk& c : chunks.whole()) {
                for (int j = 0; j < lanes; ++j) {
                    const std::size_t i = at(c.dx + j, c.dy);
                    ASSERT_TRUE(in_disc(r, c.dx + j, c.dy)) << "a whole chunk reaches past the disc";
                    ++painted[i];
                    written[i] = true;
                }
            }
            ASSERT_EQ(chunks.masks().size(), chunks.masked().size() * lanes);
            for (std::size_t k = 0; k < chunks.masked().size(); ++k) {
                const DiscChunks::Chunk& c = chunks.masked()[k];
                for (int j = 0; j < lanes; ++j) {
                    const std::size_t i = at(c.dx + j, c.dy);
                    // Masks lie flat, one per lane in chunk order, so lane j of chunk k is at k *
                    // lanes + j.
                    const std::uint32_t mask = chunks.masks()[k * lanes + j];
                    ASSERT_TRUE(mask == 0 || mask == ~std::uint32_t{0});
                    if (mask != 0) {
                        ++painted[i];
                    } else {
                        // Written back unchanged: fine off the disc or after a whole chunk painted it.
                        ASSERT_TRUE(!in_disc(r, c.dx + j, c.dy) || written[i]) << "r=" << r << " lanes=" << lanes;
                    }
                }
            }
            // Scanning the margin as well proves that nothing outside the disc was painted,
            // besides a count of exactly one inside.
            for (int dy = -o; dy < size - o; ++dy)
                for (int dx = -o; dx < size - o; ++dx)
                    ASSERT_EQ(painted[static_cast<std::size_t>(dy + o) * size + static_cast<std::size_t>(dx + o)],
                              in_disc(r, dx, dy) ? 1 : 0)
                        << "r=" << r << " lanes=" << lanes << " dx=" << dx << " dy=" << dy;
        }
    }
}

TEST(DiscChunks, OffsetsFollowTheCanvasWidthAndFitsKeepsEveryLaneOnTheCanvas) {
    DiscChunks chunks;
    ASSERT_TRUE(chunks.set(5, 8));
    // The second width reuses the same chunks, so set_width has to replace the earlier offsets.
    // Offsets are in bytes: dy = -1, dx = -3 at width 16 gives 4 * (-16 - 3) = -76.
    for (int width : {16, 40}) {
        chunks.set_width(width);
        ASSERT_EQ(chunks.whole_offsets().size(), chunks.whole().size());
        ASSERT_EQ(chunks.masked_offsets().size(), chunks.masked().size());
        for (std::size_t i = 0; i < chunks.masked().size(); ++i)
            EXPECT_EQ(chunks.masked_offsets()[i], 4 * (chunks.masked()[i].dy * width + chunks.masked()[i].dx));
        for (std::size_t i = 0; i < chunks.whole().size(); ++i)
            EXPECT_EQ(chunks.whole_offsets()[i], 4 * (chunks.whole()[i].dy * width + chunks.whole()[i].dx));
    }
    const int w = 20, h = 12;
    for (int cy = -2; cy <= h + 2; ++cy)
        for (int cx = -2; cx <= w + 2; ++cx) {
            // right() and top() are exclusive, hence <= against the canvas size. The answer
            // follows the width passed here, 20, not the 40 last given to set_width.
            const bool on = cx + chunks.left() >= 0 && cx + chunks.right() <= w && cy + chunks.bottom() >= 0 &&
                            cy + chunks.top() <= h;
            EXPECT_EQ(chunks.fits(cx, cy, w, h), on) << cx << "," << cy;
        }
    EXPECT_FALSE(chunks.fits(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
    EXPECT_FALSE(chunks.fits(INT_MIN, INT_MIN, w, h));
}

TEST(DiscChunks, RadiiOrWidthsWithoutChunksAreRefused) {
    struct Case {
        int radius, lanes;
    };
    const Case cases[] = {{0, 8}, {-3, 4}, {DiscChunks::kMaxRadius + 1, 8}, {INT_MAX, 4}, {8, 0}, {8, 5}, {8, 16}};
    for (const Case c : cases) {
        DiscChunks chunks;
        // A valid set comes first, so the refused one must also clear the old chunks; the centre
        // tested below has ample room for radius 3.
        ASSERT_TRUE(chunks.set(3, 4));
        EXPECT_FALSE(chunks.set(c.radius, c.lanes)) << c.radius << " " << c.lanes;
        EXPECT_TRUE(chunks.whole().empty() && chunks.masked().empty());
        EXPECT_FALSE(chunks.fits(50, 50, 100, 100));
    }
}

}  // namespace
}  // namespace chromble::canvas
