/*
 * Checks both forms of draw_point, by pixel coordinates and by byte index, on a 5 x 3 canvas. Each
 * case starts from a fresh canvas and compares the return value with the bytes that really
 * changed, so a refused write must leave the pixels alone. The guard check then looks for writes
 * outside them.
 */
#include "canvas/draw_point.h"

#include <gtest/gtest.h>

#include "test_canvas.h"

namespace chromble::canvas {
namespace {

using engine::Color32;
using test::TestCanvas;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kInk{1, 2, 3, 4};

TEST(DrawPoint, ByCoordinates) {
    struct Case {
        int x, y;
        bool written;
    };
    // Flattening alone would not reject (5, 0) or (-1, 1): they give pixel indices 5 and 4, both
    // inside the buffer but on a neighbouring row.
    const Case cases[] = {{0, 0, true}, {4, 2, true}, {2, 1, true}, {5, 0, false},
                          {-1, 1, false}, {0, 3, false}, {0, -1, false}};
    for (const Case& c : cases) {
        TestCanvas canvas(5, 3, kWhite);
        EXPECT_EQ(draw_point(canvas.view(), c.x, c.y, kInk), c.written) << c.x << ", " << c.y;
        int changed = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) changed += canvas.at(x, y) != kWhite;
        EXPECT_EQ(changed, c.written ? 1 : 0);
        if (c.written) {
            EXPECT_EQ(canvas.at(c.x, c.y), kInk);
        }
        EXPECT_TRUE(canvas.guards_intact());
    }
}

TEST(DrawPoint, ByByteIndex) {
    struct Case {
        std::ptrdiff_t index;
        bool written;
    };
    // 5 x 3 canvas: 60 bytes. Pixel (3, 2) starts at byte 4 * (5 * 2 + 3) = 52.
    const Case cases[] = {{0, true}, {52, true}, {56, true}, {57, false}, {60, false}, {-4, false}, {2, true}};
    // Four bytes must fit: 56 + 4 = 60 is the last valid start, while 57 would end at 61. Index 2
    // shows that a start between pixels is accepted.
    for (const Case& c : cases) {
        TestCanvas canvas(5, 3, {9, 9, 9, 9});
        EXPECT_EQ(draw_point(canvas.view(), c.index, kInk), c.written) << c.index;
        const std::uint8_t* bytes = canvas.data();
        for (std::ptrdiff_t i = 0; i < 60; ++i) {
            const bool in_write = c.written && i >= c.index && i < c.index + 4;
            // kInk holds 1, 2, 3, 4, so the byte at distance n from the index must be n + 1.
            EXPECT_EQ(bytes[i], in_write ? (i - c.index) + 1 : 9) << "byte " << i << " for index " << c.index;
        }
        EXPECT_TRUE(canvas.guards_intact());
    }
    TestCanvas canvas(5, 3, kWhite);
    EXPECT_TRUE(draw_point(canvas.view(), std::ptrdiff_t{52}, kInk));
    EXPECT_EQ(canvas.at(3, 2), kInk);
}

}  // namespace
}  // namespace chromble::canvas
