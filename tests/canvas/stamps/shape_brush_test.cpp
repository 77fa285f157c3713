/*
 * Exercises a brush in two stages: read() tints and truncates a picture into the brush's own
 * texels and takes placement bounds from the canvas size, then stamp() lands those texels around a
 * pointer position and blends them into the canvas. A typical test builds a small picture, reads
 * it for the canvas it will be stamped on, stamps once and compares pixels with a table or a
 * separate formula. A read has to come before a stamp that paints, and its result holds until the
 * next successful read. Canvas row 0 is the bottom row, and stamps leave it unpainted.
 */
#include "canvas/shape_brush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "canvas/line_walker.h"
#include "engine/core/log.h"
#include "test_canvas.h"

namespace chromble::canvas {
namespace {

using engine::Color;
using engine::Color32;
using test::TestCanvas;

const Color32 kWhite{255, 255, 255, 255};
const Color kNoTint{1.0f, 1.0f, 1.0f, 1.0f};
// The fields run additive, use_brush_alpha, strength, paint_alpha. With additive off a visible
// texel replaces the pixel, so the last three values have no effect here.
const ShapeBlend kCopy{false, true, 0.5f, 255};

// A brush picture, row 0 first, texel (col, row) at 4 * (row * width + col).
struct Picture {
    int width, height;
    std::vector<std::uint8_t> bytes;
    Picture(int w, int h, Color32 fill) : width(w), height(h), bytes(std::size_t(w) * h * 4) {
        for (int i = 0; i < w * h; ++i) set(i % w, i / w, fill);
    }
    void set(int col, int row, Color32 c) {
        std::uint8_t* p = &bytes[4 * (std::size_t(row) * width + col)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // The view borrows the bytes, so the picture has to stay alive while a brush reads from it.
    ConstPixelView view() const { return {bytes.data(), width, height}; }
};

// Texel (col, row) carries its own position in R and G, so a stamp shows where each texel went.
Picture positional(int w, int h) {
    Picture p(w, h, {});
    // A coordinate takes one byte, so positions stay distinct for sizes up to 256. Alpha 255 keeps
    // each texel visible, and blue 0 tells it from the white canvas.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) p.set(col, row, {std::uint8_t(col), std::uint8_t(row), 0, 255});
    return p;
}

// Reads with the canvas's own size, so that the placement bounds fit the canvas stamped on later.
// EXPECT_TRUE is used because a fatal ASSERT_TRUE cannot stand in a function that returns a value.
ShapeBrush read_brush(const Picture& picture, const TestCanvas& canvas, Color tint = kNoTint) {
    ShapeBrush brush;
    EXPECT_TRUE(brush.read(picture.view(), tint, canvas.width(), canvas.height()));
    return brush;
}

// Channels are truncated, not rounded: 255 under 0.5 is 127.5 and gives 127, and under 0.25 it is
// 63.75 and gives 63. Tints above 1 count as 1, negative and NaN tints as 0, which keeps the
// conversion to a byte in range.
TEST(ShapeBrush, ReadTintsAndTruncates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Color32 texel;
        Color tint;
        Color32 expected;
    };
    const Case cases[] = {
        {"white under (0.5, 0.25, 1, 1)", kWhite, {0.5f, 0.25f, 1.0f, 1.0f}, {127, 63, 255, 255}},
        {"tint alpha unused", {255, 255, 255, 127}, {1.0f, 1.0f, 1.0f, 0.0f}, {255, 255, 255, 127}},
        {"grey texel", {128, 64, 0, 200}, {0.5f, 1.0f, 0.3f, 1.0f}, {64, 64, 0, 200}},
        {"black stays black", {0, 0, 0, 255}, {0.9f, 0.1f, 0.5f, 1.0f}, {0, 0, 0, 255}},
        {"tint outside 0..1 saturates", kWhite, {2.0f, -1.0f, nan, 1.0f}, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Picture picture(1, 1, c.texel);
        ShapeBrush brush;
        ASSERT_TRUE(brush.read(picture.view(), c.tint, 10, 10));
        const auto& b = brush.bytes();
        // The inner parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Color32{b[0], b[1], b[2], b[3]}), c.expected) << c.name;
    }
}

TEST(ShapeBrush, TintMatchesTheFloatArithmeticForEveryByte) {
    // 0.005, 0.06, 0.076 and 0.08 tell c * (t * 255) apart from (c * t) * 255.
    const float tints[] = {0.0f, 0.005f, 0.06f, 0.076f, 0.08f, 0.1f, 0.25f, 0.3f, 1.0f / 3.0f, 0.5f, 0.7f, 0.9f, 0.999f, 1.0f};
    // One row of 256 texels holds byte value v at column v in all four channels, so one read per
    // tint covers the whole byte range.
    Picture picture(256, 1, {});
    for (int v = 0; v < 256; ++v) picture.set(v, 0, {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)});
    for (float t : tints) {
        ShapeBrush brush;
        ASSERT_TRUE(brush.read(picture.view(), {t, t, t, 0.0f}, 300, 300));
        for (int v = 0; v < 256; ++v) {
            const float c = float(v) / 255.0f;
            // The grouping matters: float rounding can bring the product just under a whole number
            // in one order and not in the other, and truncation turns that into a difference of
            // one.
            const auto colour = static_cast<std::uint8_t>(c * (t * 255.0f));
            // The tint's alpha is 0 in these reads, yet the expected alpha follows the texel
            // alone.
            const auto alpha = static_cast<std::uint8_t>(c * 255.0f);
            const std::uint8_t* texel = &brush.bytes()[4 * std::size_t(v)];
            ASSERT_EQ(texel[0], colour) << "texel " << v << " tint " << t;
            ASSERT_EQ(texel[2], colour) << "texel " << v << " tint " << t;
            ASSERT_EQ(texel[3], alpha) << "texel " << v;
        }
    }
}

// White tint passes the bytes through unchanged and unflipped. The half width is 3 / 2 = 1 in
// whole numbers. The bounds are canvas size less brush size, 580 - 3 = 577 and 781 - 2 = 779, the
// furthest corner at which the brush still fits.
TEST(ShapeBrush, ReadKeepsRowOrderAndStampBounds) {
    const Picture picture = positional(3, 2);
    ShapeBrush brush;
    ASSERT_TRUE(brush.read(picture.view(), kNoTint, 580, 781));
    EXPECT_EQ(brush.bytes(), picture.bytes);
    EXPECT_EQ(brush.width(), 3);
    EXPECT_EQ(brush.height(), 2);
    EXPECT_EQ(brush.width_half(), 1);
    EXPECT_EQ(brush.width_bound(), 577);
    EXPECT_EQ(brush.height_bound(), 779);
}

// Null pixels with a non-zero size and a negative width both count as missing: the read logs one
// error, returns false and leaves the earlier texels and size in place.
TEST(ShapeBrush, ReadOfAMissingPictureKeepsTheBrush) {
    const Picture picture = positional(3, 2);
    ShapeBrush brush;
    ASSERT_TRUE(brush.read(picture.view(), kNoTint, 10, 10));
    // The capture starts after the good read, so its count covers just the two refused ones.
    engine::log::Capture capture;
    EXPECT_FALSE(brush.read(ConstPixelView{nullptr, 4, 4}, kNoTint, 10, 10));
    EXPECT_FALSE(brush.read(ConstPixelView{picture.bytes.data(), -3, 2}, kNoTint, 10, 10));
    EXPECT_EQ(capture.messages(engine::log::Level::Error).size(), 2u);
    EXPECT_EQ(brush.bytes(), picture.bytes);
    EXPECT_EQ(brush.width(), 3);
}

// The corner is the pointer less the half width on both axes, then held between (0, 1) and the
// bounds. A 2 x 4 brush at (4, 3) has half width 1 and lands at (3, 2). A 3-wide brush at x = 7
// would start at 6, past the bound 8 - 3 = 5, so it slides back to 5.
TEST(ShapeBrush, PlacementCornersAndSliding) {
    struct Case {
        const char* name;
        int brush_w, brush_h, px, py;
        int corner_x, corner_y;  // where texel (0, 0) lands
    };
    // 8 x 6 canvas.
    const Case cases[] = {
        {"corner at (0, 0) is column 0 row 1", 3, 2, 0, 0, 0, 1},
        {"centred by the half width", 3, 2, 4, 3, 3, 2},
        {"rows use the half width too", 2, 4, 4, 3, 3, 2},
        {"row 0 is never covered", 3, 2, 2, 1, 1, 1},
        {"far left and below", 3, 2, -50, -50, 0, 1},
        {"slides in at the right", 3, 2, 7, 3, 5, 2},
        {"x = texWidth slides in", 3, 2, 8, 3, 5, 2},
        {"fits exactly at the right", 3, 2, 6, 3, 5, 2},
        {"slides down at the top", 3, 2, 3, 5, 2, 4},
        {"y = texHeight slides down", 3, 2, 3, 6, 2, 4},
        {"top-right corner", 3, 2, 100, 100, 5, 4},
        {"brush as wide as the canvas", 8, 2, 5, 3, 0, 1},
        {"brush one row shorter than the canvas", 3, 5, 3, 0, 2, 1},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(8, 6);
        const Picture picture = positional(c.brush_w, c.brush_h);
        const ShapeBrush brush = read_brush(picture, canvas);
        brush.stamp(canvas.view(), c.px, c.py, kCopy);
        // All 48 pixels are compared, so paint outside the brush's rectangle fails as surely as a
        // missing texel.
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int col = x - c.corner_x, row = y - c.corner_y;
                const bool covered = col >= 0 && col < c.brush_w && row >= 0 && row < c.brush_h;
                const Color32 expected = covered ? Color32{std::uint8_t(col), std::uint8_t(row), 0, 255} : kWhite;
                ASSERT_EQ(canvas.at(x, y), expected) << c.name << ": pixel (" << x << ", " << y << ")";
            }
        }
    }
}

// A brush larger than the canvas has a bound below the lowest corner, so it matters which limit
// applies first. At 7 wide on 5 columns the half is 3 and the bound -2: pointer x = 2 gives -1,
// which goes to 0 and stays there, while x = 4 gives 1, past the bound, and goes to -2.
TEST(ShapeBrush, OversizeBrushesAreClippedToTheCanvas) {
    struct Case {
        const char* name;
        int brush_w, brush_h, px, py;
        int corner_x, corner_y;  // placement before clipping
    };
    // 5 x 4 canvas: rows 1..3 can be painted.
    const Case cases[] = {
        {"wider, pointer left of the half: left part shows", 7, 2, 2, 2, 0, 1},
        {"wider, pointer right of the half: right part shows", 7, 2, 4, 2, -2, 1},
        {"as tall as the canvas: top row cut", 3, 4, 2, 1, 1, 1},
        {"as tall as the canvas, sliding down: bottom row cut", 3, 4, 2, 3, 1, 0},
        {"far taller and wider", 9, 12, 1, 1, 0, 1},
        {"far taller and wider, at the top right", 9, 12, 40, 40, -4, -8},
    };
    for (const Case& c : cases) {
        // Both modes must give the same picture: the texels have alpha 255, and 0.5 * 255 is far
        // above 1, so the clamped mix is a full replacement.
        for (bool additive : {false, true}) {
            TestCanvas canvas(5, 4);
            const Picture picture = positional(c.brush_w, c.brush_h);
            const ShapeBrush brush = read_brush(picture, canvas);
            brush.stamp(canvas.view(), c.px, c.py, {additive, true, 0.5f, 255});
            // A write outside the canvas can leave all its pixels right, so the guard bytes are
            // checked on their own.
            ASSERT_TRUE(canvas.guards_intact()) << c.name;
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 5; ++x) {
                    const int col = x - c.corner_x, row = y - c.corner_y;
                    // Row 0 needs its own test because sliding can put the corner below row 1.
                    // With corner y = -8, rows 1 to 3 show brush rows 9 to 11, and row 0 stays
                    // white although brush row 8 falls on it.
                    const bool covered = y >= 1 && col >= 0 && col < c.brush_w && row >= 0 && row < c.brush_h;
                    const Color32 expected = covered ? Color32{std::uint8_t(col), std::uint8_t(row), 0, 255} : kWhite;
                    ASSERT_EQ(canvas.at(x, y), expected) << c.name << ": pixel (" << x << ", " << y << ")";
                }
            }
        }
    }
}

// The brush alpha enters the mix as a raw byte: strength 0.5 with alpha 2 is already 1, a full
// replacement, and with alpha 1 it is 0.5. The paint alpha is divided by 255: 0.5 * 128 / 255 is
// about 0.251, which takes 200 towards 100 as far as 174.9, cut to 174. The alpha channel mixes
// like the colours.
TEST(ShapeBrush, BlendRows) {
    struct Case {
        const char* name;
        Color32 canvas, texel;
        ShapeBlend blend;
        Color32 expected;
    };
    const Case cases[] = {
        {"copy replaces, alpha included", {10, 20, 30, 40}, {200, 100, 50, 127}, {false, true, 0.5f, 255},
         {200, 100, 50, 127}},
        {"copy ignores the paint alpha", {10, 20, 30, 40}, {200, 100, 50, 127}, {false, false, 0.5f, 0},
         {200, 100, 50, 127}},
        {"brush alpha 2 replaces", {10, 20, 30, 40}, {200, 100, 50, 2}, {true, true, 0.5f, 255}, {200, 100, 50, 2}},
        {"brush alpha 1 mixes evenly", {100, 0, 255, 255}, {200, 100, 0, 1}, {true, true, 0.5f, 255},
         {150, 50, 127, 128}},
        {"brush alpha with weak strength", {0, 0, 0, 0}, {255, 255, 255, 255}, {true, true, 0.001f, 0}, {65, 65, 65, 65}},
        {"paint alpha: 200 to 100 gives 150, 101 to 0 gives 50", {200, 101, 0, 255}, {100, 0, 0, 255},
         {true, false, 0.5f, 255}, {150, 50, 0, 255}},
        {"paint alpha 128", {200, 101, 0, 255}, {100, 0, 0, 255}, {true, false, 0.5f, 128}, {174, 75, 0, 255}},
        {"paint alpha 0 changes nothing", {200, 101, 0, 255}, {100, 0, 0, 255}, {true, false, 0.5f, 0},
         {200, 101, 0, 255}},
        {"NaN strength changes nothing", {200, 101, 0, 255}, {100, 0, 0, 255},
         {true, true, std::numeric_limits<float>::quiet_NaN(), 255}, {200, 101, 0, 255}},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(3, 3, c.canvas);
        // The temporary picture is gone when this statement ends, so the stamp below depends on
        // the brush holding its own texels.
        const ShapeBrush brush = read_brush(Picture(1, 1, c.texel), canvas);
        brush.stamp(canvas.view(), 1, 1, c.blend);
        EXPECT_EQ(canvas.at(1, 1), c.expected) << c.name;
        EXPECT_EQ(canvas.at(0, 1), c.canvas) << c.name;
    }
}

// The blend as the painting rules state it, written independently of the library.
std::uint8_t formula(std::uint8_t a, std::uint8_t b, float t) {
    // With t held to 0..1 the result lies between a and b, so the cast below stays within a byte.
    t = std::clamp(t, 0.0f, 1.0f);
    float r = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<std::uint8_t>(r);
}

// The canvas has a 17th row because row 0 is never painted: the 16 brush rows exactly fill rows 1
// to 16.
TEST(ShapeBrush, AdditiveStampEqualsTheFormulaForEveryByteAndAlpha) {
    // 16 x 16 canvas and brush: every canvas byte value meets texels of every alpha value.
    TestCanvas before(16, 17);
    Picture picture(16, 16, {});
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        // Odd factors permute the byte values modulo 256, so each canvas channel runs through all
        // 256 values once, in its own order.
        before.set(i % 16, 1 + i / 16, {v, std::uint8_t(255 - v), std::uint8_t(v * 7), std::uint8_t(v * 13)});
        picture.set(i % 16, i / 16, {std::uint8_t(v * 3), std::uint8_t(v * 5), std::uint8_t(255 - v), v});
    }
    const ShapeBlend blends[] = {{true, true, 0.5f, 255},   {true, true, 0.001f, 255}, {true, true, 1.0f / 255.0f, 0},
                                 {true, false, 0.5f, 255},  {true, false, 0.7f, 77},   {true, false, 1.0f, 255},
                                 {true, false, 0.5f, 0},    {true, true, 0.0f, 255}};
    for (const ShapeBlend& blend : blends) {
        // Each blend starts from a fresh copy, since before also supplies the old pixel for the
        // expected value.
        TestCanvas canvas = before;
        const ShapeBrush brush = read_brush(picture, canvas);
        brush.stamp(canvas.view(), 8, 9, blend);  // corner (0, 1)
        for (int row = 0; row < 16; ++row) {
            for (int col = 0; col < 16; ++col) {
                const Color32 a = before.at(col, row + 1);
                const std::uint8_t* b = &brush.bytes()[4 * std::size_t(row * 16 + col)];
                // Only the paint alpha is divided by 255 here. On the brush alpha side a strength
                // of 1/255 is what turns the byte into a plain fraction.
                const float t = blend.use_brush_alpha ? blend.strength * float(b[3])
                                                      : blend.strength * float(blend.paint_alpha) / 255.0f;
                // Alpha 0 is decided before the mix, because with the paint alpha in use t can be
                // above 0 even for a transparent texel.
                const Color32 expected = b[3] == 0 ? a
                                                   : Color32{formula(a.r, b[0], t), formula(a.g, b[1], t),
                                                             formula(a.b, b[2], t), formula(a.a, b[3], t)};
                ASSERT_EQ(canvas.at(col, row + 1), expected)
                    << "texel (" << col << ", " << row << ") strength " << blend.strength;
            }
        }
    }
}

// Without the rule for alpha 0, copy mode would write the white texel and the paint alpha mode
// would mix it in by half. The 2 x 2 brush at (1, 1) is raised to corner (0, 1), so the
// transparent texel (1, 0) lands on pixel (1, 1) and the opaque (0, 0) on pixel (0, 1).
TEST(ShapeBrush, TransparentTexelsLeaveThePixelInEveryMode) {
    const ShapeBlend modes[] = {{false, true, 0.5f, 255}, {true, true, 0.5f, 255}, {true, false, 0.5f, 255},
                                {true, true, 1.0f, 255}};
    for (const ShapeBlend& mode : modes) {
        TestCanvas canvas(4, 4, {9, 8, 7, 6});
        Picture picture(2, 2, {0, 0, 0, 255});
        picture.set(1, 0, {255, 255, 255, 0});
        const ShapeBrush brush = read_brush(picture, canvas);
        brush.stamp(canvas.view(), 1, 1, mode);  // corner (0, 1)
        EXPECT_EQ(canvas.at(1, 1), (Color32{9, 8, 7, 6})) << "transparent texel";
        EXPECT_NE(canvas.at(0, 1), (Color32{9, 8, 7, 6})) << "opaque texel";
    }
}

// The tint is worked into the texels by read(), so a new colour reaches the canvas only after
// another read.
TEST(ShapeBrush, KeepsItsTintUntilReadAgain) {
    TestCanvas canvas(5, 5);
    const Picture white(1, 1, kWhite);
    ShapeBrush brush = read_brush(white, canvas, {1.0f, 0.0f, 0.0f, 1.0f});
    // The palette colour changes to blue here; the brush is not read again.
    brush.stamp(canvas.view(), 1, 1, kCopy);
    EXPECT_EQ(canvas.at(1, 1), (Color32{255, 0, 0, 255}));
    ASSERT_TRUE(brush.read(white.view(), {0.0f, 0.0f, 1.0f, 1.0f}, 5, 5));
    brush.stamp(canvas.view(), 2, 2, kCopy);
    EXPECT_EQ(canvas.at(2, 2), (Color32{0, 0, 255, 255}));
}

// A 1 x 1 brush has half width 0 and marks exactly the pixel it is given. Each entry is y * 100 +
// x, unambiguous while x stays below 100, so 1005 is column 5 of row 10. The stamps come 6 columns
// apart, and the ends at 0 and 20 stay unpainted.
TEST(ShapeBrush, JoinedLineStampsOnTheWalkRhythm) {
    TestCanvas canvas(24, 12);
    const ShapeBrush brush = read_brush(Picture(1, 1, {0, 0, 0, 255}), canvas);
    walk_line({0.0f, 10.0f}, {20.0f, 10.0f}, 10, [&](int x, int y) { brush.stamp(canvas.view(), x, y, kCopy); });
    std::vector<int> painted;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            if (canvas.at(x, y) != kWhite) painted.push_back(y * 100 + x);
    EXPECT_EQ(painted, (std::vector<int>{1005, 1011, 1017}));
}

// Null pixels are accepted when the size is 0 x 0: that is a valid empty brush, unlike the null 4
// x 4 picture, which is refused.
TEST(ShapeBrush, EmptyOrUnreadBrushStampsNothing) {
    TestCanvas canvas(4, 4);
    ShapeBrush unread;
    unread.stamp(canvas.view(), 2, 2, kCopy);
    ShapeBrush empty;
    ASSERT_TRUE(empty.read(ConstPixelView{nullptr, 0, 0}, kNoTint, 4, 4));
    empty.stamp(canvas.view(), 2, 2, kCopy);
    EXPECT_EQ(canvas.picture(), std::vector<std::string>(4, "...."));
}

}  // namespace
}  // namespace chromble::canvas
