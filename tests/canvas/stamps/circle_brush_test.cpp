/*
 * Stamps round discs onto small test canvases and compares every result with hand-drawn pictures,
 * literal colours or a per-pixel rule worked out here. A test builds a TestCanvas, hands its view
 * to CircleBrush::stamp, then reads pixels back through picture() or at(). The two formula helpers
 * supply the expected bytes both for the blend table alone and for whole stamps, so a change to
 * them moves several tests together. Some tests keep one brush across many stamps on purpose,
 * because the brush carries cached state from one call to the next.
 */
#include "canvas/circle_brush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "canvas/blend_table.h"
#include "engine/core/log.h"
#include "test_canvas.h"

namespace chromble::canvas {
namespace {

using engine::Color32;
using test::LockKind;
using test::TestCanvas;
using Picture = std::vector<std::string>;

// White is also TestCanvas's default fill and picture()'s default background, so '#' in an
// expected picture means a pixel that is no longer white.
const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

// The strength is only a filler here: with additive false the colour is written as it stands.
CirclePaint overwrite(int radius, Color32 color = kRed) { return {radius, color, false, 0.5f}; }

// The blend as the painting rules state it, written independently of the library.
std::uint8_t formula(std::uint8_t a, std::uint8_t b, float t) {
    // std::clamp hands NaN straight back, and a NaN cannot be converted to a byte, so callers must
    // pass a number. The NaN strength case further down uses literal colours instead of this
    // helper.
    t = std::clamp(t, 0.0f, 1.0f);
    float r = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // The cast drops the fraction rather than rounding: 255 moved half-way to 0 is 127.5 and
    // becomes 127, and a second step gives 63.5, stored as 63.
    return static_cast<std::uint8_t>(r);
}

// Gives the expected byte of one channel after an additive stamp; k runs 0 to 3 in r, g, b, a
// order.
std::uint8_t formula_channel(int k, std::uint8_t value, Color32 c, float strength) {
    const std::uint8_t target[4] = {c.r, c.g, c.b, c.a};
    // Colour channels move by strength scaled with the paint's alpha, while the alpha channel
    // moves only under fully opaque paint. With strength 0.5 and alpha 128, t is about 0.251, so
    // 255 heading for 0 becomes 191 and the canvas alpha stays put.
    const float t = k < 3 ? strength * (c.a / 255.0f) : (c.a == 255 ? strength : 0.0f);
    return formula(value, target[k], t);
}

TEST(CircleBrush, FootprintsByRadius) {
    struct Case {
        int radius;
        Picture expected;  // 9 x 9 canvas, stamp at (4, 4), top row first
    };
    // A pixel belongs to the disc when its squared distance is strictly below the squared radius.
    // Radius 1 therefore paints just the centre, radius 3 keeps its corners (2*2 + 2*2 = 8 < 9)
    // and paints a full 5 x 5 square, and radius 4 loses them (3*3 + 3*3 = 18).
    const Case cases[] = {
        {0, {".........", ".........", ".........", ".........", ".........", ".........", ".........",
             ".........", "........."}},
        {1, {".........", ".........", ".........", ".........", "....#....", ".........", ".........",
             ".........", "........."}},
        {2, {".........", ".........", ".........", "...###...", "...###...", "...###...", ".........",
             ".........", "........."}},
        {3, {".........", ".........", "..#####..", "..#####..", "..#####..", "..#####..", "..#####..",
             ".........", "........."}},
        {4, {".........", "..#####..", ".#######.", ".#######.", ".#######.", ".#######.", ".#######.",
             "..#####..", "........."}},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(9, 9);
        CircleBrush brush;
        brush.stamp(canvas.view(), 4, 4, overwrite(c.radius));
        EXPECT_EQ(canvas.picture(), c.expected) << "radius " << c.radius;
    }
}

TEST(CircleBrush, ClipsAtEdgesAndCorners) {
    struct Case {
        const char* name;
        int radius, x, y;
        Picture expected;  // 6 x 4 canvas, top row first
    };
    // The centre may lie outside the canvas and still paint. With x = 6 and radius 3 the disc
    // reaches two columns inward, so columns 4 and 5 change; with x = -2 only column 0 is within
    // reach.
    const Case cases[] = {
        {"bottom-left corner", 3, 0, 0, {"......", "###...", "###...", "###..."}},
        {"top-right corner", 2, 5, 3, {"....##", "....##", "......", "......"}},
        {"x = texWidth", 3, 6, 1, {"....##", "....##", "....##", "....##"}},
        {"y = texHeight", 2, 2, 4, {".###..", "......", "......", "......"}},
        {"just off the left", 3, -2, 2, {"#.....", "#.....", "#.....", "#....."}},
        {"far off the canvas", 3, 40, -40, {"......", "......", "......", "......"}},
        {"radius larger than the canvas", 50, 2, 2, {"######", "######", "######", "######"}},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(6, 4);
        CircleBrush brush;
        brush.stamp(canvas.view(), c.x, c.y, overwrite(c.radius));
        EXPECT_EQ(canvas.picture(), c.expected) << c.name;
        // A write that runs off the side of a row usually lands in a neighbouring row and shows in
        // the picture; the guards catch writes before the first row or after the last.
        EXPECT_TRUE(canvas.guards_intact()) << c.name;
    }
}

// Three rows of five, matching the 5 x 3 canvas of the test below.
Picture all_or_nothing(bool all) { return Picture(3, all ? "#####" : "....."); }

TEST(CircleBrush, ExtremeCentresAndRadiiStayInsideTheBuffer) {
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    struct Case {
        int radius, x, y;
        bool paints_all;
    };
    // Centre plus or minus radius, and the squared radius, do not fit in an int for these values.
    // Centre and radius both at the maximum paint nothing, since the squared distance is near
    // twice the squared radius. Radius -3 must also paint nothing, although its square is the same
    // as that of 3.
    const Case cases[] = {{big, 0, 0, true}, {big, big, big, false}, {big, small, small, false},
                          {5, big, big, false}, {5, small, 0, false}, {-3, 2, 2, false}};
    for (const Case& c : cases) {
        TestCanvas canvas(5, 3);
        CircleBrush brush;
        brush.stamp(canvas.view(), c.x, c.y, overwrite(c.radius));
        EXPECT_TRUE(canvas.guards_intact());
        EXPECT_EQ(canvas.picture(), all_or_nothing(c.paints_all)) << c.radius << " " << c.x << " " << c.y;
    }
}

TEST(CircleBrush, OverwriteWritesAllFourBytes) {
    TestCanvas canvas(3, 3, {10, 20, 30, 40});
    CircleBrush brush;
    brush.stamp(canvas.view(), 1, 1, overwrite(1, {1, 2, 3, 0}));
    EXPECT_EQ(canvas.at(1, 1), (Color32{1, 2, 3, 0}));
    // This neighbour is exactly one pixel away, which is not less than the radius of 1, so it
    // keeps the fill.
    EXPECT_EQ(canvas.at(0, 1), (Color32{10, 20, 30, 40}));
}

TEST(CircleBrush, AdditiveStampsMoveTowardThePaintColour) {
    struct Case {
        const char* name;
        Color32 start, color;
        float strength;
        Color32 after_one, after_two;
    };
    // Each second result starts from the stored, truncated byte of the first. At strength 0.3, 255
    // goes to 178.5, kept as 178, and then to 124.6, kept as 124.
    const Case cases[] = {
        {"white under red", kWhite, kRed, 0.5f, {255, 127, 127, 255}, {255, 63, 63, 255}},
        {"alpha below 255 leaves alpha", {255, 255, 255, 100}, {255, 0, 0, 128}, 0.5f, {255, 191, 191, 100},
         {255, 143, 143, 100}},
        {"alpha 254 leaves alpha", {100, 255, 100, 7}, {200, 0, 200, 254}, 0.5f, {149, 128, 149, 7},
         {174, 64, 174, 7}},
        {"opaque paint moves alpha", {0, 0, 0, 0}, {0, 0, 0, 255}, 0.5f, {0, 0, 0, 127}, {0, 0, 0, 191}},
        {"weaker strength", kWhite, kRed, 0.3f, {255, 178, 178, 255}, {255, 124, 124, 255}},
        {"strength above 1 clamps", kWhite, {0, 50, 100, 255}, 7.0f, {0, 50, 100, 255}, {0, 50, 100, 255}},
        {"transparent paint changes nothing", kWhite, {0, 0, 0, 0}, 0.5f, kWhite, kWhite},
        {"negative strength changes nothing", kWhite, kRed, -1.0f, kWhite, kWhite},
        {"NaN strength changes nothing", kWhite, kRed, std::numeric_limits<float>::quiet_NaN(), kWhite, kWhite},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(3, 3, c.start);
        CircleBrush brush;
        const CirclePaint paint{2, c.color, true, c.strength};
        brush.stamp(canvas.view(), 1, 1, paint);
        EXPECT_EQ(canvas.at(1, 1), c.after_one) << c.name;
        // Radius 2 covers the whole 3 x 3 canvas, corners included, so a corner must match the
        // centre.
        EXPECT_EQ(canvas.at(0, 0), c.after_one) << c.name;
        brush.stamp(canvas.view(), 1, 1, paint);
        EXPECT_EQ(canvas.at(2, 2), c.after_two) << c.name;
    }
}

TEST(CircleBrush, BlendTableEqualsTheFloatFormula) {
    const Color32 colours[] = {kRed, {0, 0, 0, 255}, {255, 255, 255, 255}, {12, 200, 77, 128}, {3, 250, 129, 254},
                               {90, 91, 92, 1}, {0, 255, 0, 0}, {128, 64, 32, 200}};
    // Values such as 1/3 and 0.77 have no exact float form and show up any difference in rounding;
    // 1.5 checks the clamp.
    const float strengths[] = {0.0f, 0.5f, 0.3f, 1.0f / 3.0f, 0.77f, 0.999f, 1.0f, 1.5f, 0.01f};
    for (Color32 c : colours) {
        for (float s : strengths) {
            BlendTable table;
            table.prepare(c, s);
            for (int k = 0; k < 4; ++k) {
                // The counter is an int because a byte would wrap at 255 and the loop would not
                // end.
                for (int v = 0; v < 256; ++v) {
                    const auto value = static_cast<std::uint8_t>(v);
                    ASSERT_EQ(table.blended(k, value), formula_channel(k, value, c, s))
                        << "channel " << k << " value " << v << " strength " << s;
                }
            }
        }
    }
}

TEST(CircleBrush, AdditiveStampEqualsTheFormulaOnEveryByteValue) {
    // Every channel of this 16 x 16 canvas holds each of the 256 byte values once; one stamp
    // covers all of it.
    TestCanvas canvas(16, 16);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        // Multiplying by an odd number modulo 256 only reorders the bytes, so 7 and 13 still give
        // each value once. An even factor would repeat some and miss others.
        canvas.set(i % 16, i / 16, {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v * 7),
                                    static_cast<std::uint8_t>(v * 13)});
    }
    const TestCanvas before = canvas;
    CircleBrush brush;
    // From (8, 8) the farthest pixel has squared distance 128, well under 30 * 30. The first paint
    // is opaque and moves alpha; the second, with alpha 99, must leave it alone.
    const CirclePaint paints[] = {{30, {12, 200, 77, 255}, true, 0.77f}, {30, {250, 1, 128, 99}, true, 0.5f}};
    for (const CirclePaint& paint : paints) {
        TestCanvas painted = before;
        brush.stamp(painted.view(), 8, 8, paint);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Color32 a = before.at(x, y);
                const Color32 expected{formula_channel(0, a.r, paint.color, paint.strength),
                                       formula_channel(1, a.g, paint.color, paint.strength),
                                       formula_channel(2, a.b, paint.color, paint.strength),
                                       formula_channel(3, a.a, paint.color, paint.strength)};
                ASSERT_EQ(painted.at(x, y), expected) << "pixel (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(CircleBrush, StampsEqualTheRuleWhereverTheyLandOnEveryPath) {
    // Clear of the edges a stamp paints its disc in chunks, near them row by row, with or
    // without a lock; every path must give the rule's bytes, one stamp after another, with no
    // pixel off the disc (or, smooth, off its edge ring) or refused by the lock touched.
    const int w = 50, h = 40;
    TestCanvas start(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<std::uint8_t>(y * w + x);
            start.set(x, y, {i, static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7),
                             static_cast<std::uint8_t>(i * 13 + 3)});
        }
    struct Stamp {
        int x, y, radius;
    };
    std::vector<Stamp> stamps;
    // These stay clear of the canvas edges even at radius 16, while the shifting centres vary
    // where the rows start. The stamps added next touch or cross an edge.
    for (int r = 1; r <= 16; ++r) stamps.push_back({25 + r % 5, 20 - r % 3, r});
    for (const Stamp edge : {Stamp{0, 0, 6}, Stamp{49, 39, 9}, Stamp{3, 20, 5}, Stamp{46, 20, 5}, Stamp{25, 2, 4},
                             Stamp{25, 37, 4}, Stamp{25, 20, 30}})
        stamps.push_back(edge);
    // The zero radii are placeholders, replaced for each stamp below.
    const CirclePaint paints[] = {{0, kRed, true, 0.5f}, {0, {12, 200, 77, 128}, true, 0.77f},
                                  {0, {1, 2, 3, 4}, false, 0.5f}};
    const BlendTable::Path paths[] = {BlendTable::Path::avx2, BlendTable::Path::sse2, BlendTable::Path::table};
    for (const LockKind kind : {LockKind::none, LockKind::random, LockKind::all_inside, LockKind::none_inside}) {
        const std::vector<std::uint8_t> lock = test::path_lock(kind, w, h);
        const ConstPixelView lock_view = lock.empty() ? ConstPixelView{} : ConstPixelView{lock.data(), w, h};
        for (const bool smooth : {false, true})
        for (BlendTable::Path path : paths) {
            // A path this processor or build cannot run is skipped, so a pass covers just the
            // paths available.
            if (!BlendTable::can_run(path)) continue;
            TestCanvas canvas = start;
            TestCanvas expected = start;
            // One brush serves all paints and radii of a path, so stale cached state would show as
            // a wrong byte.
            CircleBrush brush;
            for (const CirclePaint& base : paints) {
                for (const Stamp st : stamps) {
                    CirclePaint paint = base;
                    paint.radius = st.radius;
                    paint.smooth = smooth;
                    brush.stamp(canvas.view(), st.x, st.y, paint, lock_view, path);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const long dx = x - st.x, dy = y - st.y, r = st.radius;
                            const long d2 = dx * dx + dy * dy;
                            if (!lock.empty() && lock[4 * (static_cast<std::size_t>(y) * w + x)] != 1) continue;
                            const Color32 a = expected.at(x, y);
                            // The ring holds distances from r up to, but not including, r + 1. For
                            // r = 5 the offset (5, 2) has squared distance 29, so its coverage is
                            // 6 - 5.385 = 0.615, or 157 of 255.
                            if (smooth && d2 >= r * r && d2 < (r + 1) * (r + 1)) {
                                // The edge: a circle of radius r + 0.5 covers this share of the pixel.
                                const long coverage =
                                    std::lround(255.0 * std::clamp(r + 1.0 - std::sqrt(double(d2)), 0.0, 1.0));
                                const Color32 c = paint.color;
                                const float rgb = paint.additive ? paint.strength * (c.a / 255.0f) : 1.0f;
                                const float alpha = !paint.additive ? 1.0f : c.a == 255 ? paint.strength : 0.0f;
                                // From here to the end of the block w is the colour weight and
                                // hides the canvas width, so the lock index must stay above it.
                                // Coverage 157 at strength 0.5 with opaque paint gives 78.5,
                                // rounded to 79.
                                const long w = std::lround(coverage * std::clamp(rgb, 0.0f, 1.0f));
                                const long wa = std::lround(coverage * std::clamp(alpha, 0.0f, 1.0f));
                                const auto mix = [](int from, int to, long weight) {
                                    // The integer division truncates the step towards zero, not
                                    // the result as formula() does: 10 heading for 0 with weight
                                    // 127 steps by -4 and gives 6, where the float rule gives 5.
                                    return static_cast<std::uint8_t>(from + (to - from) * weight / 255);
                                };
                                // An edge pixel may raise the canvas alpha but not lower it, even
                                // when overwriting; inside the disc an overwrite does replace
                                // alpha with a smaller one.
                                expected.set(x, y, {mix(a.r, c.r, w), mix(a.g, c.g, w), mix(a.b, c.b, w),
                                                    std::max(a.a, mix(a.a, c.a, wa))});
                                continue;
                            }
                            if (d2 >= r * r || dx <= -r || dy <= -r) continue;
                            expected.set(x, y,
                                         !paint.additive
                                             ? paint.color
                                             : Color32{formula_channel(0, a.r, paint.color, paint.strength),
                                                       formula_channel(1, a.g, paint.color, paint.strength),
                                                       formula_channel(2, a.b, paint.color, paint.strength),
                                                       formula_channel(3, a.a, paint.color, paint.strength)});
                        }
                    // Comparing the whole canvas after each stamp names the first stamp that goes
                    // wrong, before later ones paint over it.
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            ASSERT_EQ(canvas.at(x, y), expected.at(x, y))
                                << (paint.additive ? "additive" : "overwrite") << (smooth ? " smooth" : "")
                                << " stamp r=" << st.radius << " at ("
                                << st.x << ", " << st.y << ") path " << static_cast<int>(path) << " lock "
                                << static_cast<int>(kind) << ", pixel (" << x << ", " << y << ")";
                }
            }
            EXPECT_TRUE(canvas.guards_intact());
        }
    }
}

TEST(CircleBrush, FollowsSettingChangesBetweenStamps) {
    // One brush object, settings changed between stamps: cached spans and tables must follow.
    TestCanvas canvas(9, 9);
    CircleBrush brush;
    brush.stamp(canvas.view(), 4, 4, {4, kRed, true, 0.5f});
    brush.stamp(canvas.view(), 4, 4, {1, {0, 0, 255, 255}, true, 0.5f});
    // White becomes (255, 127, 127) under red; blue then takes 255 to 127, 127 to 63 and the last
    // 127 up to 191.
    EXPECT_EQ(canvas.at(4, 4), (Color32{127, 63, 191, 255}));  // red half-way, then blue half-way
    EXPECT_EQ(canvas.at(3, 4), (Color32{255, 127, 127, 255}));  // outside the radius-1 stamp
    brush.stamp(canvas.view(), 4, 4, {1, {0, 0, 255, 255}, true, 1.0f});
    EXPECT_EQ(canvas.at(4, 4), (Color32{0, 0, 255, 255}));
    brush.stamp(canvas.view(), 0, 0, {1, {0, 0, 255, 255}, false, 1.0f});
    // Same place and radius as the stamp before, with only the colour changed, so a colour kept
    // from the earlier call would be seen.
    brush.stamp(canvas.view(), 0, 0, {1, {9, 9, 9, 9}, false, 1.0f});
    EXPECT_EQ(canvas.at(0, 0), (Color32{9, 9, 9, 9}));
}

TEST(CircleBrush, LockMaskConfinesTheStamp) {
    // Inside is the left half, and only a first byte of exactly 1 counts.
    auto lock = test::make_lock(6, 4, [](int x, int y) -> std::uint8_t {
        if (x == 1 && y == 1) return 2;
        return x < 3 ? 1 : 0;
    });
    // With the other three bytes set to 1 everywhere, reading the wrong byte of a lock pixel would
    // let paint through on the right half and at (1, 1).
    for (std::size_t i = 0; i < lock.size(); i += 4) lock[i + 1] = lock[i + 2] = lock[i + 3] = 1;  // unused bytes
    for (bool additive : {false, true}) {
        TestCanvas canvas(6, 4);
        CircleBrush brush;
        brush.stamp(canvas.view(), 3, 2, {9, kRed, additive, 0.5f}, ConstPixelView{lock.data(), 6, 4});
        // The rows run from the top, so the gap at (1, 1) is in the third one. Radius 9 reaches
        // every pixel, which leaves the lock as the only limit.
        const Picture expected = {"###...", "###...", "#.#...", "###..."};
        EXPECT_EQ(canvas.picture(), expected) << (additive ? "additive" : "overwrite");
    }
}

TEST(CircleBrush, LockMaskOfAnotherSizeIsAnErrorAndPaintsNothing) {
    // Every byte permits painting, so only the size mismatch can keep the canvas blank.
    std::vector<std::uint8_t> lock(4 * 4 * 4, 1);
    TestCanvas canvas(6, 4);
    CircleBrush brush;
    engine::log::Capture capture;
    brush.stamp(canvas.view(), 2, 2, overwrite(3), ConstPixelView{lock.data(), 4, 4});
    EXPECT_EQ(canvas.picture(), Picture(4, "......"));
    EXPECT_EQ(capture.messages(engine::log::Level::Error).size(), 1u);
}

}  // namespace
}  // namespace chromble::canvas
