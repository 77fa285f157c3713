#include "engine/render/frame_buffer.h"

#include <gtest/gtest.h>

#include <vector>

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
    std::vector<std::uint8_t> window(5 * 40);  // a window's memory: top row first, padded, BGRA
    for (const Case& c : cases)
      for (bool in_window : {false, true}) {
        FrameBuffer f(7, 5);
        if (in_window) f.view(window.data(), 7, 5, 40, true, PixelOrder::BGRA);
        f.clear({100, 101, 102, 103});
        f.fill_rect(c.x, c.y, c.w, c.h, c.c);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                EXPECT_EQ(f.pixel(x, y), (inside ? c.c : Color32{100, 101, 102, 103}))
                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << x << "," << y << (in_window ? " in a window" : "");
            }
      }
}

TEST(FrameBuffer, AViewWritesItsMemorysRowsAndOrderAndNothingElse) {
    // 3 x 2 pixels, rows 16 bytes apart, top row first.
    std::vector<std::uint8_t> memory(2 * 16, 0xEE);
    FrameBuffer f;
    f.view(memory.data(), 3, 2, 16, true, PixelOrder::BGRA);
    EXPECT_FALSE(f.owns_pixels());
    EXPECT_EQ(f.data(), nullptr);
    f.fill_rect(0, 0, 3, 2, {1, 2, 3, 4});
    f.set_pixel(0, 0, {10, 20, 30, 40});  // bottom left: the memory's second row
    f.set_pixel(2, 1, {50, 60, 70, 80});  // top right: its first row
    const std::vector<std::uint8_t> expected = {
        3,  2,  1,  4,  3, 2, 1, 4, 70, 60, 50, 80, 0xEE, 0xEE, 0xEE, 0xEE,
        30, 20, 10, 40, 3, 2, 1, 4, 3,  2,  1,  4,  0xEE, 0xEE, 0xEE, 0xEE,
    };
    EXPECT_EQ(memory, expected);
    EXPECT_EQ(f.pixel(0, 0), (Color32{10, 20, 30, 40}));
    // Captures and copies read it as a frame of its own: RGBA, bottom row first.
    const std::vector<std::uint8_t> rgba = {10, 20, 30, 40, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 50, 60, 70, 80};
    EXPECT_EQ(f.rgba(), rgba);
    const FrameBuffer copy = f;
    EXPECT_TRUE(copy.owns_pixels());
    EXPECT_EQ(std::vector<std::uint8_t>(copy.data(), copy.data() + copy.byte_size()), rgba);
    // Viewing other memory, or holding its own again, is a new frame to the renderer.
    const std::uint64_t before = f.generation();
    f.view(memory.data() + 16, 3, 1, 16, false, PixelOrder::RGBA);
    EXPECT_NE(f.generation(), before);
    EXPECT_EQ(f.pixel(1, 0), (Color32{3, 2, 1, 4}));
    f.resize(3, 2);
    EXPECT_TRUE(f.owns_pixels());
    EXPECT_EQ(f.pixel(0, 0), (Color32{0, 0, 0, 0}));
}

}  // namespace
}  // namespace engine
