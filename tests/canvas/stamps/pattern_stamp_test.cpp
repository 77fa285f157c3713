/*
 * Checks PatternStamp from reading a picture to painting it as a disc. A PatternPicture supplies
 * texels that encode their own coordinates, read_pattern turns it into a stamp, and the canvas
 * then shows which texel reached which pixel. read must succeed with a non-empty picture before
 * stamp paints. The tests cover tiling, the disc's shape, copy and additive paint, the lock mask,
 * and stamping along a walked line.
 */
#include "canvas/pattern_stamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/circle_brush.h"
#include "canvas/line_walker.h"
#include "engine/core/log.h"
#include "test_canvas.h"

namespace chromble::canvas {
namespace {

using engine::Color32;
using test::TestCanvas;
using Picture = std::vector<std::string>;

const Color32 kWhite{255, 255, 255, 255};

// Pattern picture, row 0 first, whose texel (x, y) holds (x, y, 0, 255).
struct PatternPicture {
    int width, height;
    std::vector<std::uint8_t> bytes;
    // The width is widened before multiplying, so the byte count is not computed in int.
    PatternPicture(int w, int h) : width(w), height(h), bytes(std::size_t(w) * h * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, {std::uint8_t(x), std::uint8_t(y), 0, 255});
    }
    void set(int x, int y, Color32 c) {
        // Rows follow one another here: in a 3 x 2 picture, texel (2, 1) starts at byte 4 * (1 * 3
        // + 2) = 20. PatternStamp::bytes() is ordered by columns instead.
        std::uint8_t* p = &bytes[4 * (std::size_t(y) * width + x)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // The view points into bytes, so the picture must outlive it.
    ConstPixelView view() const { return {bytes.data(), width, height}; }
};

// Callers often pass a temporary picture that is gone by the next statement, so stamping works
// only if read kept its own copy. EXPECT is used because ASSERT cannot return from a function that
// yields a value.
PatternStamp read_pattern(const PatternPicture& picture) {
    PatternStamp pattern;
    EXPECT_TRUE(pattern.read(picture.view()));
    return pattern;
}

// With additive off, texels replace the canvas bytes instead of being blended into them.
PatternPaint copy(int radius) { return {radius, false, 0.5f}; }

TEST(PatternStamp, ReadStoresColumnByColumn) {
    const PatternStamp pattern = read_pattern(PatternPicture(3, 2));
    // Texel (x, y) starts at byte 4 * (x * height + y), so (1, 0) is at byte 8, straight after the
    // two texels of column 0.
    const std::vector<std::uint8_t> expected = {0, 0, 0, 255, 0, 1, 0, 255, 1, 0, 0, 255,
                                                1, 1, 0, 255, 2, 0, 0, 255, 2, 1, 0, 255};
    EXPECT_EQ(pattern.bytes(), expected);
    EXPECT_EQ(pattern.width(), 3);
    EXPECT_EQ(pattern.height(), 2);
}

TEST(PatternStamp, ReadConvertsEveryByteByTheFloatRule) {
    // With a height of 1, column order and row order coincide, so the same index serves the
    // picture and the stored pattern.
    PatternPicture picture(256, 1);
    for (int v = 0; v < 256; ++v) picture.set(v, 0, {std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v), std::uint8_t(v)});
    const PatternStamp pattern = read_pattern(picture);
    for (int v = 0; v < 256; ++v) {
        for (int k = 0; k < 4; ++k) {
            const std::uint8_t byte = picture.bytes[4 * std::size_t(v) + k];
            // Division and multiplication both round, and the cast drops any fraction, so the
            // expected byte is computed by the same steps instead of being taken as unchanged.
            const auto expected = static_cast<std::uint8_t>(float(byte) / 255.0f * 255.0f);
            ASSERT_EQ(pattern.bytes()[4 * std::size_t(v) + k], expected) << "texel " << v << " channel " << k;
        }
    }
}

TEST(PatternStamp, TilesFromTheCanvasOrigin) {
    struct Case {
        int pattern_w, pattern_h;
    };
    for (const Case c : {Case{4, 4}, Case{3, 2}, Case{1, 5}, Case{7, 1}}) {
        TestCanvas canvas(12, 11);
        PatternStamp pattern = read_pattern(PatternPicture(c.pattern_w, c.pattern_h));
        // Radius 20 reaches every pixel: the farthest corner is 6 and 5 away, and 36 + 25 is well
        // below 400.
        pattern.stamp(canvas.view(), 6, 5, copy(20));
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(canvas.at(x, y), (Color32{std::uint8_t(x % c.pattern_w), std::uint8_t(y % c.pattern_h), 0, 255}))
                    << c.pattern_w << "x" << c.pattern_h << " pattern, pixel (" << x << ", " << y << ")";
    }
    TestCanvas canvas(12, 12);
    PatternStamp pattern = read_pattern(PatternPicture(4, 4));
    // Radius 1 paints one pixel. The texel depends on the canvas position, not on the stamp's
    // centre: (5, 9) takes texel (1, 1) and (4, 8) takes (0, 0).
    pattern.stamp(canvas.view(), 5, 9, copy(1));
    pattern.stamp(canvas.view(), 4, 8, copy(1));
    EXPECT_EQ(canvas.at(5, 9), (Color32{1, 1, 0, 255}));
    EXPECT_EQ(canvas.at(4, 8), (Color32{0, 0, 0, 255}));
}

TEST(PatternStamp, HasTheCircleBrushFootprint) {
    struct Case {
        int radius, x, y;
    };
    const Case cases[] = {{1, 4, 4}, {2, 0, 0}, {3, 8, 3}, {4, 4, 4}, {5, 9, 7}, {6, -2, 3}, {0, 4, 4}, {-2, 4, 4}};
    for (const Case& c : cases) {
        TestCanvas by_pattern(9, 7);
        TestCanvas by_circle(9, 7);
        PatternStamp pattern = read_pattern(PatternPicture(2, 2));
        pattern.stamp(by_pattern.view(), c.x, c.y, copy(c.radius));
        CircleBrush circle;
        circle.stamp(by_circle.view(), c.x, c.y, {c.radius, {0, 0, 0, 255}, false, 0.5f});
        // The two brushes paint different colours, so the comparison is of which pixels were
        // painted, not of their values.
        EXPECT_EQ(by_pattern.picture(), by_circle.picture()) << "radius " << c.radius;
        EXPECT_TRUE(by_pattern.guards_intact());
    }
    // Agreement alone would miss an error shared by both brushes, so one footprint is also fixed
    // outright.
    TestCanvas canvas(5, 5);
    PatternStamp pattern = read_pattern(PatternPicture(2, 2));
    pattern.stamp(canvas.view(), 2, 2, copy(1));
    EXPECT_EQ(canvas.picture(), (Picture{".....", ".....", "..#..", ".....", "....."}));
}

TEST(PatternStamp, PaintsNothingWithoutAPattern) {
    TestCanvas canvas(5, 5);
    PatternStamp unread;
    unread.stamp(canvas.view(), 2, 2, copy(3));
    PatternStamp empty;
    // A zero width makes this an empty pattern, not an error: the read succeeds despite the null
    // pointer, yet nothing is loaded. Null with a real size is refused in the next test.
    ASSERT_TRUE(empty.read(ConstPixelView{nullptr, 0, 3}));
    empty.stamp(canvas.view(), 2, 2, copy(3));
    EXPECT_EQ(canvas.picture(), Picture(5, "....."));
    EXPECT_FALSE(empty.loaded());
}

TEST(PatternStamp, FailedReadKeepsThePattern) {
    PatternStamp pattern = read_pattern(PatternPicture(2, 3));
    // The capture has to exist before the read whose error message it counts.
    engine::log::Capture capture;
    EXPECT_FALSE(pattern.read(ConstPixelView{nullptr, 2, 2}));
    EXPECT_EQ(capture.messages(engine::log::Level::Error).size(), 1u);
    EXPECT_EQ(pattern.width(), 2);
    EXPECT_EQ(pattern.height(), 3);
    EXPECT_TRUE(pattern.loaded());
}

TEST(PatternStamp, AdditiveBlendsTowardTheTexel) {
    struct Case {
        const char* name;
        Color32 canvas, texel;
        float strength;
        Color32 expected;
    };
    // Colour moves by strength * alpha / 255 and fractions are dropped: 255 halfway to 0 is 127.5,
    // stored as 127. For texel alpha 128 the factor is about 0.251, which takes 255 down to 191.
    // Canvas alpha moves only under a fully opaque texel, so the 100 stays.
    const Case cases[] = {
        {"opaque texel, half way", kWhite, {0, 0, 255, 255}, 0.5f, {127, 127, 255, 255}},
        {"opaque texel moves alpha", {10, 10, 10, 0}, {255, 255, 255, 255}, 0.5f, {132, 132, 132, 127}},
        {"half-transparent texel leaves alpha", {255, 255, 255, 100}, {0, 0, 0, 128}, 0.5f, {191, 191, 191, 100}},
        {"transparent texel changes nothing", {1, 2, 3, 4}, {200, 200, 200, 0}, 1.0f, {1, 2, 3, 4}},
        {"full strength copies an opaque texel", kWhite, {9, 8, 7, 255}, 1.0f, {9, 8, 7, 255}},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(3, 3, c.canvas);
        PatternPicture picture(1, 1);
        picture.set(0, 0, c.texel);
        PatternStamp pattern = read_pattern(picture);
        pattern.stamp(canvas.view(), 1, 1, {2, true, c.strength});
        EXPECT_EQ(canvas.at(1, 1), c.expected) << c.name;
        // A corner is at squared distance 2, below 4, so radius 2 covers it and it must match the
        // centre.
        EXPECT_EQ(canvas.at(2, 0), c.expected) << c.name;
    }
}

TEST(PatternStamp, AdditiveStampEqualsTheFormulaForEveryByteAndAlpha) {
    // A 16 x 16 pattern over a 16 x 16 canvas: every canvas byte value meets every texel alpha.
    TestCanvas before(16, 16);
    PatternPicture picture(16, 16);
    // Pixel i pairs a canvas red of i with a texel alpha of i; the other channels are multiples
    // that wrap at 256, such as 40 * 7 = 280 becoming 24.
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        before.set(i % 16, i / 16, {v, std::uint8_t(255 - v), std::uint8_t(v * 7), std::uint8_t(v * 13)});
        picture.set(i % 16, i / 16, {std::uint8_t(v * 3), std::uint8_t(v * 5), std::uint8_t(255 - v), v});
    }
    auto formula = [](std::uint8_t a, std::uint8_t b, float t) {
        // Strength 3 needs this clamp: from alpha 85 upwards, 3 * 85 / 255 reaches 1, and a larger
        // factor would overshoot the texel.
        t = std::clamp(t, 0.0f, 1.0f);
        float r = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
        return static_cast<std::uint8_t>(r);
    };
    for (float strength : {0.5f, 0.01f, 0.9f, 1.0f, 3.0f}) {
        TestCanvas canvas = before;
        PatternStamp pattern = read_pattern(picture);
        pattern.stamp(canvas.view(), 8, 8, {30, true, strength});
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Color32 a = before.at(x, y);
                // Pattern and canvas have the same size, so no tiling occurs and one index finds
                // the texel for the pixel.
                const std::uint8_t* b = &picture.bytes[4 * std::size_t(y * 16 + x)];
                const float t_rgb = strength * (float(b[3]) / 255.0f);
                // Alpha is all or nothing: texel alpha 254 leaves the canvas alpha as it was,
                // while 255 moves it by the full strength.
                const float t_alpha = b[3] == 255 ? strength : 0.0f;
                const Color32 expected{formula(a.r, b[0], t_rgb), formula(a.g, b[1], t_rgb), formula(a.b, b[2], t_rgb),
                                       formula(a.a, b[3], t_alpha)};
                ASSERT_EQ(canvas.at(x, y), expected) << "pixel (" << x << ", " << y << ") strength " << strength;
            }
        }
    }
}

TEST(PatternStamp, LockMaskConfinesTheStamp) {
    const auto lock = test::make_lock(6, 4, [](int x, int y) -> std::uint8_t { return (x + y) % 2 == 0 ? 1 : 0; });
    for (bool additive : {false, true}) {
        TestCanvas canvas(6, 4);
        PatternStamp pattern = read_pattern(PatternPicture(2, 2));
        pattern.stamp(canvas.view(), 3, 2, {9, additive, 1.0f}, ConstPixelView{lock.data(), 6, 4});
        // The first string is the highest row, y = 3: x = 1 gives an even sum, so the lock holds 1
        // there and the pixel is painted.
        EXPECT_EQ(canvas.picture(), (Picture{".#.#.#", "#.#.#.", ".#.#.#", "#.#.#."})) << additive;
    }
    engine::log::Capture capture;
    TestCanvas canvas(6, 4);
    PatternStamp pattern = read_pattern(PatternPicture(2, 2));
    // The same 24 lock pixels described as 4 x 6 do not match the 6 x 4 canvas. The stamp must
    // then paint nothing and log one error, not read the lock with the wrong row length.
    pattern.stamp(canvas.view(), 3, 2, copy(9), ConstPixelView{lock.data(), 4, 6});
    EXPECT_EQ(canvas.picture(), Picture(4, "......"));
    EXPECT_EQ(capture.messages(engine::log::Level::Error).size(), 1u);
}

TEST(PatternStamp, JoinedLineStampsOnTheWalkRhythm) {
    TestCanvas canvas(24, 12);
    PatternStamp pattern = read_pattern(PatternPicture(4, 4));
    walk_line({0.0f, 10.0f}, {20.0f, 10.0f}, 10, [&](int x, int y) { pattern.stamp(canvas.view(), x, y, copy(1)); });
    // Brush size 10 puts stamps at x = 5, 11 and 17, and each shows the texel at its position
    // modulo 4: 5 gives 1, 11 gives 3, 17 gives 1, and y = 10 gives 2.
    EXPECT_EQ(canvas.at(5, 10), (Color32{1, 2, 0, 255}));
    EXPECT_EQ(canvas.at(11, 10), (Color32{3, 2, 0, 255}));
    EXPECT_EQ(canvas.at(17, 10), (Color32{1, 2, 0, 255}));
    int painted = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) painted += canvas.at(x, y) != kWhite;
    // The total rules out further stamps between or beyond the three checked above.
    EXPECT_EQ(painted, 3);
}

}  // namespace
}  // namespace chromble::canvas
