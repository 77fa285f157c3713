// BlendTable::apply_run and apply_chunks may blend eight or four pixels at a time by a 16-bit
// form it derived from the table; whatever path they take, every byte must be the table's.
// Each path this processor can run is tried; built once more without SSE2, as ARM builds run it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "canvas/blend_table.h"
#include "canvas/disc_spans_chunks.h"

namespace {

using chromble::canvas::BlendTable;
using chromble::canvas::DiscChunks;
using engine::Color32;

constexpr BlendTable::Path kPaths[] = {BlendTable::Path::avx2, BlendTable::Path::sse2, BlendTable::Path::table};

// A run whose channel k walks through all 256 values, each channel in its own order.
std::vector<std::uint8_t> every_value_run(std::size_t pixels) {
    // The factors 1, -1, 7 and 13 are odd, so modulo 256 each channel meets all 256 values once in
    // 256 pixels; a shorter run covers fewer. Pixel 20 holds 20, 235, 140 and 9, the last from 265
    // - 256.
    std::vector<std::uint8_t> run(4 * pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        run[4 * i + 0] = static_cast<std::uint8_t>(i);
        run[4 * i + 1] = static_cast<std::uint8_t>(255 - i);
        run[4 * i + 2] = static_cast<std::uint8_t>(i * 7);
        run[4 * i + 3] = static_cast<std::uint8_t>(i * 13 + 5);
    }
    return run;
}

TEST(BlendRun, EqualsTheTableForEveryValueColourAndStrength) {
    const Color32 colours[] = {{255, 0, 0, 255}, {0, 0, 0, 255},     {255, 255, 255, 255}, {12, 200, 77, 128},
                               {3, 250, 129, 254}, {90, 91, 92, 1}, {0, 255, 0, 0},       {128, 64, 32, 200}};
    // The list goes outside 0 to 1 and includes NaN on purpose: the paths must agree with the
    // table whatever strength it was prepared with.
    const float strengths[] = {0.0f, 0.5f, 0.3f, 1.0f / 3.0f, 0.77f, 0.999f, 1.0f, 1.5f, 0.01f, 0.25f, 0.125f,
                               -1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (Color32 c : colours) {
        for (float s : strengths) {
            BlendTable table;
            table.prepare(c, s);
            for (BlendTable::Path path : kPaths) {
                if (!BlendTable::can_run(path)) continue;
                // 259 is 32 * 8 + 3, so three pixels are left over that fill neither a group of
                // eight nor one of four.
                const std::vector<std::uint8_t> before = every_value_run(259);  // 32 groups of eight and a tail
                std::vector<std::uint8_t> run = before;
                table.apply_run(run.data(), 259, path);
                for (std::size_t i = 0; i < run.size(); ++i) {
                    // The expected byte is worked out from the copy, since the run itself has been
                    // overwritten; i % 4 is the channel.
                    ASSERT_EQ(run[i], table.blended(static_cast<int>(i % 4), before[i]))
                        << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a)
                        << " strength " << s << " byte " << i << " path " << static_cast<int>(path)
                        << (table.linear() ? " (16-bit form)" : " (table)");
                }
            }
        }
    }
}

TEST(BlendRun, ShortRunsWriteOnlyTheirOwnPixels) {
    BlendTable table;
    table.prepare({255, 0, 0, 255}, 0.5f);
    for (BlendTable::Path path : kPaths) {
        if (!BlendTable::can_run(path)) continue;
        // Counts from 0 to 17 cover an empty run, tails on their own, and one and two full groups
        // of eight with and without a remainder.
        for (std::size_t count = 0; count <= 17; ++count) {
            // Twenty pixels leave at least three beyond the longest run, where a group written too
            // far would show.
            const std::vector<std::uint8_t> before = every_value_run(20);
            std::vector<std::uint8_t> run = before;
            table.apply_run(run.data(), count, path);
            for (std::size_t i = 0; i < run.size(); ++i) {
                // With a count of 5, bytes 0 to 19 are blended and bytes 20 to 79 must be as
                // before.
                const std::uint8_t expected =
                    i < 4 * count ? table.blended(static_cast<int>(i % 4), before[i]) : before[i];
                ASSERT_EQ(run[i], expected) << "count " << count << " byte " << i << " path " << static_cast<int>(path);
            }
        }
    }
}

TEST(BlendRun, WholeDiscsByChunksEqualTheTableInsideAndLeaveTheRestAlone) {
    // The largest radius, 28, reaches columns 6 to 60 and rows 2 to 56 round this centre, so each
    // disc lies wholly on the canvas.
    const int w = 70, h = 60, cx = 33, cy = 29;
    const std::vector<std::uint8_t> before = every_value_run(static_cast<std::size_t>(w) * h);
    const Color32 colours[] = {{255, 0, 0, 255}, {12, 200, 77, 128}, {3, 250, 129, 254}};
    const float strengths[] = {0.5f, 0.3f, 0.77f, 1.0f};
    for (Color32 c : colours) {
        for (float s : strengths) {
            BlendTable table;
            table.prepare(c, s);
            for (BlendTable::Path path : kPaths) {
                if (!BlendTable::can_run(path)) continue;
                for (int r : {1, 2, 3, 4, 5, 7, 8, 9, 13, 16, 25, 28}) {
                    DiscChunks chunks;
                    std::vector<std::uint8_t> canvas = before;
                    // The centre is given as a byte address: 4 * (29 * 70 + 33) = 8252 bytes into
                    // the canvas.
                    std::uint8_t* centre = canvas.data() + 4 * (static_cast<std::size_t>(cy) * w + cx);
                    // Chunks can be refused only for the table path; apply_chunks then has to
                    // return false, which tells a caller to blend some other way.
                    if (!chunks.set(r, BlendTable::chunk_lanes(path))) {
                        ASSERT_EQ(path, BlendTable::Path::table);
                        EXPECT_FALSE(table.apply_chunks(centre, chunks, path));
                        continue;
                    }
                    ASSERT_TRUE(chunks.fits(cx, cy, w, h));
                    // apply_chunks gets only the centre's address, so the chunks must know the row
                    // length before it is called.
                    chunks.set_width(w);
                    // The result says whether the disc was blended. Without a 16-bit form it is
                    // false, and there are no pixels to compare.
                    ASSERT_EQ(table.apply_chunks(centre, chunks, path), table.linear());
                    if (!table.linear()) continue;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const long dx = x - cx, dy = y - cy;
                            // A point exactly r away is outside: for r 5, the offset (3, 4) gives
                            // 25 and is left alone, while (3, 3) gives 18 and is blended. For r 1
                            // only the centre remains.
                            const bool inside = dx * dx + dy * dy < long{r} * r && dx > -r && dy > -r;
                            for (int k = 0; k < 4; ++k) {
                                const std::size_t i = 4 * (static_cast<std::size_t>(y) * w + x) + k;
                                // The whole canvas is compared, not just the disc, so a chunk that
                                // spills over its edge is caught.
                                ASSERT_EQ(canvas[i], inside ? table.blended(k, before[i]) : before[i])
                                    << "r " << r << " path " << static_cast<int>(path) << " at " << x << "," << y;
                            }
                        }
                }
            }
        }
    }
}

TEST(BlendRun, TheCanvasDefaultsTakeTheFourPixelForm) {
    // An opaque colour at strength 0.5 is every stroke of the app's default brush.
    BlendTable table;
    table.prepare({255, 0, 0, 255}, 0.5f);
    // The other tests would still pass if no colour ever got the 16-bit form, since they only
    // compare with the table; this check notices if the usual brush lost it.
    EXPECT_TRUE(table.linear());
    table.prepare({30, 144, 255, 255}, 0.5f);
    EXPECT_TRUE(table.linear());
}

}  // namespace
