// The pattern disc paints whole runs (copies of texel runs, an additive blend in integers four
// or eight pixels at a time, by rows or by the disc's chunks, a lock masking lanes off); every
// byte must be the one the per-pixel float rule gives, on every path, under every lock. Built once more without SSE2, as ARM builds run it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "canvas/blend.h"
#include "canvas/blend_table.h"
#include "canvas/disc_spans.h"
#include "canvas/pattern_stamp.h"
#include "test_canvas.h"

namespace chromble::canvas {
namespace {

using engine::Color32;

// Texels of every kind: transparent, faint, half, nearly and fully opaque, varied colours.
std::vector<std::uint8_t> pattern_bytes(int w, int h) {
    const std::uint8_t alphas[] = {255, 0, 1, 128, 254, 255, 77, 255, 200};
    std::vector<std::uint8_t> bytes(4 * static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) {
        bytes[4 * i + 0] = static_cast<std::uint8_t>(i * 37 + 11);
        bytes[4 * i + 1] = static_cast<std::uint8_t>(255 - i * 53);
        bytes[4 * i + 2] = static_cast<std::uint8_t>(i * 91);
        bytes[4 * i + 3] = alphas[i % 9];
    }
    return bytes;
}

// A canvas whose bytes run through all values.
void fill_every_value(test::TestCanvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const int i = y * canvas.width() + x;
            canvas.set(x, y, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3 + 1),
                              static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7 + 200)});
        }
}

// The stamp, pixel by pixel, as its rule is written; `lock` empty or of the canvas's size.
void reference_stamp(test::TestCanvas& canvas, const std::vector<std::uint8_t>& pattern, int pw, int ph, int cx,
                     int cy, int radius, bool additive, float strength, const std::vector<std::uint8_t>& lock) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const long long dx = x - cx, dy = y - cy;
            if (!(dx > -radius && dx < radius && dy > -radius && dy < radius && dx * dx + dy * dy < 1LL * radius * radius))
                continue;
            if (!lock.empty() && lock[4 * (static_cast<std::size_t>(y) * canvas.width() + x)] != 1) continue;
            const std::uint8_t* t = &pattern[4 * (static_cast<std::size_t>(y % ph) * pw + x % pw)];
            std::uint8_t* d = canvas.data() + 4 * (static_cast<std::size_t>(y) * canvas.width() + x);
            if (!additive) {
                for (int k = 0; k < 4; ++k) d[k] = truncate_to_byte_saturated(t[k] / 255.0f * 255.0f);
                continue;
            }
            std::uint8_t texel[4];
            for (int k = 0; k < 4; ++k) texel[k] = truncate_to_byte_saturated(t[k] / 255.0f * 255.0f);
            const TowardFactors f = toward_factors(texel[3], strength);
            for (int k = 0; k < 3; ++k) d[k] = mix_byte(d[k], texel[k], f.rgb);
            d[3] = mix_byte(d[3], texel[3], f.alpha);
        }
}

TEST(PatternRuns, EveryByteIsThePerPixelRule) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {2, 3}, {3, 1}, {5, 4}, {7, 7}, {16, 9}, {45, 2}};
    const float strengths[] = {0.5f, 0.0f, 0.3f, 1.0f / 3.0f, 0.77f, 0.999f, 1.0f, 1.5f, 0.01f, -1.0f,
                               std::numeric_limits<float>::quiet_NaN()};
    struct Centre {
        int x, y, r;
    };
    // Near the edges the disc goes row by row; clear of them (most of these) in chunks.
    const Centre centres[] = {{20, 15, 9}, {0, 0, 6},   {39, 29, 12}, {3, 27, 1},   {17, 14, 40},
                              {19, 14, 1}, {21, 16, 2}, {20, 15, 3},  {18, 13, 4},  {22, 15, 5},
                              {20, 14, 7}, {19, 15, 8}, {20, 15, 12}, {23, 16, 10}, {8, 8, 4}};
    const BlendTable::Path paths[] = {BlendTable::Path::avx2, BlendTable::Path::sse2, BlendTable::Path::table};
    using test::LockKind;
    for (const LockKind kind : {LockKind::none, LockKind::random, LockKind::all_inside, LockKind::none_inside}) {
        const std::vector<std::uint8_t> lock = test::path_lock(kind, 40, 30);
        const ConstPixelView lock_view = lock.empty() ? ConstPixelView{} : ConstPixelView{lock.data(), 40, 30};
        for (const Size size : sizes) {
            const std::vector<std::uint8_t> bytes = pattern_bytes(size.w, size.h);
            for (bool additive : {true, false}) {
                for (float strength : strengths) {
                    if (!additive && strength != 0.5f) continue;
                    test::TestCanvas expected(40, 30);
                    fill_every_value(expected);
                    for (const Centre c : centres)
                        reference_stamp(expected, bytes, size.w, size.h, c.x, c.y, c.r, additive, strength, lock);
                    for (BlendTable::Path path : paths) {
                        if (!BlendTable::can_run(path)) continue;
                        PatternStamp stamp;
                        ASSERT_TRUE(stamp.read({bytes.data(), size.w, size.h}));
                        test::TestCanvas ours(40, 30);
                        fill_every_value(ours);
                        for (const Centre c : centres)
                            stamp.stamp(ours.view(), c.x, c.y, {c.r, additive, strength}, lock_view, path);
                        for (int y = 0; y < 30; ++y)
                            for (int x = 0; x < 40; ++x)
                                ASSERT_EQ(ours.at(x, y), expected.at(x, y))
                                    << size.w << "x" << size.h << (additive ? " additive " : " copy ") << strength
                                    << " path " << static_cast<int>(path) << " lock " << static_cast<int>(kind)
                                    << " at " << x << "," << y;
                        EXPECT_TRUE(ours.guards_intact());
                    }
                }
            }
        }
    }
}

TEST(PatternRuns, ALockedCopyFollowsANewPatternOfTheSameSize) {
    // The chunk texels of a locked copy are cached per pattern; reading another pattern of the
    // same size must replace them.
    const std::vector<std::uint8_t> first = pattern_bytes(5, 4);
    std::vector<std::uint8_t> second = first;
    for (std::uint8_t& b : second) b = static_cast<std::uint8_t>(b ^ 0x5A);
    const std::vector<std::uint8_t> lock = test::path_lock(test::LockKind::all_inside, 40, 30);
    for (BlendTable::Path path : {BlendTable::Path::avx2, BlendTable::Path::sse2, BlendTable::Path::table}) {
        if (!BlendTable::can_run(path)) continue;
        PatternStamp stamp;
        test::TestCanvas ours(40, 30), expected(40, 30);
        ASSERT_TRUE(stamp.read({first.data(), 5, 4}));
        stamp.stamp(ours.view(), 20, 15, {9, false, 0.5f}, {lock.data(), 40, 30}, path);
        ASSERT_TRUE(stamp.read({second.data(), 5, 4}));
        stamp.stamp(ours.view(), 20, 15, {9, false, 0.5f}, {lock.data(), 40, 30}, path);
        reference_stamp(expected, second, 5, 4, 20, 15, 9, false, 0.5f, {});
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(ours.at(x, y), expected.at(x, y)) << "path " << static_cast<int>(path) << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace chromble::canvas
