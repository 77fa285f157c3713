#include "engine/render/frame_buffer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// fill_rect against a pixel-by-pixel reference, on both of its paths (equal bytes, a pattern),
// whole rows and parts, and rectangles reaching out of the frame.
TEST(FrameBuffer, FillRectWritesExactlyTheClippedRectangle) {
    struct Case {
        int x, y, w, h;
        Color32 c;
    };
    const Case cases[] = {
        {0, 0, 7, 5, {0, 0, 0, 0}},    {0, 1, 7, 3, {9, 9, 9, 9}},   {2, 1, 3, 2, {9, 9, 9, 9}},
        {0, 0, 7, 5, {1, 2, 3, 255}}, {1, 2, 4, 3, {1, 2, 3, 255}}, {-3, -2, 5, 9, {4, 5, 6, 7}},
        {5, 3, 100, 100, {4, 5, 6, 7}}, {8, 0, 2, 2, {1, 1, 1, 1}}, {2, 2, 0, 3, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        FrameBuffer f(7, 5);
        f.clear({100, 101, 102, 103});
        f.fill_rect(c.x, c.y, c.w, c.h, c.c);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                EXPECT_EQ(f.pixel(x, y), (inside ? c.c : Color32{100, 101, 102, 103}))
                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace engine
