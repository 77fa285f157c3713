// The red and blue swap against the plain per-pixel rule, at every length around its
// vector steps and at offsets that leave rows unaligned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/red_blue_swap.h"

namespace {

TEST(RedBlueSwap, EachPixelKeepsGreenAndAlphaAndTradesRedForBlue) {
    std::vector<std::uint8_t> from(4 * 80 + 3);
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (std::size_t offset : {0u, 1u, 3u})
        for (std::size_t pixels = 0; pixels <= 70; ++pixels) {
            std::vector<std::uint8_t> to(4 * pixels + 8, 0xEE);
            engine::copy_swapping_red_blue(from.data() + offset, to.data() + offset % 2, pixels);
            for (std::size_t p = 0; p < pixels; ++p) {
                const std::uint8_t* in = from.data() + offset + 4 * p;
                const std::uint8_t* out = to.data() + offset % 2 + 4 * p;
                ASSERT_EQ(out[0], in[2]) << pixels << " pixels, pixel " << p;
                ASSERT_EQ(out[1], in[1]) << pixels << " pixels, pixel " << p;
                ASSERT_EQ(out[2], in[0]) << pixels << " pixels, pixel " << p;
                ASSERT_EQ(out[3], in[3]) << pixels << " pixels, pixel " << p;
            }
            // Nothing past the end.
            for (std::size_t b = offset % 2 + 4 * pixels; b < to.size(); ++b) ASSERT_EQ(to[b], 0xEE) << pixels;
            // In place, as a frame drawn in a window's memory turns its shaded pixels.
            std::vector<std::uint8_t> same(from.begin() + static_cast<std::ptrdiff_t>(offset), from.end());
            engine::copy_swapping_red_blue(same.data(), same.data(), pixels);
            ASSERT_TRUE(std::equal(same.begin(), same.begin() + static_cast<std::ptrdiff_t>(4 * pixels), to.begin() + static_cast<std::ptrdiff_t>(offset % 2)))
                << pixels << " pixels in place";
        }
}

}  // namespace
