#include "engine/render/span_shading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine::render_detail {
namespace {

TEST(SpanShading, BlendingARowGivesTheBytesOfBlendingEachPixel) {
    // Every source alpha over every destination byte, most destinations opaque (the fast
    // case), some translucent or clear among them, in a row whose length is no multiple of four.
    std::vector<std::uint8_t> src, dst;
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, static_cast<std::uint8_t>(seed >> 24); };
    for (int sa = 0; sa < 256; ++sa) {
        for (int d = 0; d < 256; d += 5) {
            const std::uint8_t da = (d / 5) % 7 == 3 ? next() : (d / 5) % 11 == 4 ? 0 : 255;
            src.insert(src.end(), {next(), next(), static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(sa)});
            dst.insert(dst.end(), {static_cast<std::uint8_t>(d), next(), next(), da});
        }
    }
    src.resize(src.size() - 4);
    dst.resize(dst.size() - 4);
    const int n = static_cast<int>(src.size() / 4);
    std::vector<std::uint8_t> one_by_one = dst;
    for (int i = 0; i < n; ++i) blend_over(&src[4 * i], &one_by_one[4 * i]);
    blend_over_row(src.data(), dst.data(), n);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c) ASSERT_EQ(dst[4 * i + c], one_by_one[4 * i + c]) << "pixel " << i << " byte " << c;
    }
}

}  // namespace
}  // namespace engine::render_detail
