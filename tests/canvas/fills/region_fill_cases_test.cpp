// The region operations on small drawn canvases: seed rules, match tests, connectivity, edges,
// the lock mask's contents, refused seeds and buffers, and the selection tables.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ascii_picture.h"
#include "canvas/region_fill.h"

namespace chromble::canvas {
namespace {

using testing::Rows;
using Op = RegionOperation;

const engine::Color32 kRed{255, 0, 0, 255};
const engine::Color32 kWhite{255, 255, 255, 255};
const engine::Color32 kBlue{0, 0, 255, 255};

// The threshold comes in as an int so that tables can hold plain numbers, and is narrowed to a
// byte: pass 0 to 255, since 256 would become 0. By default opaque black may be drawn on, so cases
// about its refusal pass false.
FillSettings settings(engine::Color32 paint, int threshold = 128, bool canDrawOnBlack = true) {
    FillSettings s;
    s.paintColor = paint;
    s.paintThreshold = static_cast<std::uint8_t>(threshold);
    s.canDrawOnBlack = canDrawOnBlack;
    return s;
}

// A canvas as the operations see it, built from drawn rows.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> mask;
    // Stays empty when no lock rows are given. run passes its address, not a view, because a case
    // may start without a mask and expect a full-sized one afterwards.
    std::vector<std::uint8_t> lock;

    // Members are initialised in the order they are declared, so pixels must stay above mask: the
    // default mask takes its size from pixels.size(). Zero bytes make that mask transparent black,
    // the same as drawing 'o' everywhere. pixel_rows needs at least one string, because its first
    // one gives the width.
    Canvas(const Rows& pixel_rows, const Rows& mask_rows, const Rows& lock_rows)
        : width(static_cast<int>(pixel_rows[0].size())),
          height(static_cast<int>(pixel_rows.size())),
          pixels(testing::bytes_from_rows(pixel_rows)),
          mask(mask_rows.empty() ? std::vector<std::uint8_t>(pixels.size(), 0) : testing::bytes_from_rows(mask_rows)),
          lock(lock_rows.empty() ? std::vector<std::uint8_t>() : testing::lock_from_rows(lock_rows)) {}

    // The pixels are edited in place, so a second run on the same Canvas starts from what the
    // first one left; RepeatAtTheSameSeed relies on this.
    FillResult run(RegionFill& fill, Op op, int x, int y, const FillSettings& s) {
        return fill.Run(op, FillBuffers{PixelView{pixels.data(), width, height}, ConstPixelView{mask.data(), width, height}, &lock},
                        x, y, s);
    }
    Rows pixel_rows() const { return testing::rows_from_bytes(pixels, width, height); }
    Rows lock_rows() const { return testing::rows_from_lock(lock, width, height); }
};

// The seed's y counts from the last string: in the first case (2, 0) is the third character of
// ".#...", and the area from there to the right edge turns the row into ".#rrr".
struct Case {
    const char* name;
    Op op;
    FillSettings settings;
    Rows pixels;
    Rows mask;        // empty: fully transparent
    Rows lockBefore;  // empty: no lock mask yet
    int x;
    int y;
    // SeedRejected and LonePixel both leave the pixels alone but differ in the lock mask: a
    // rejected seed keeps the old one, while a lone pixel leaves it all zero for an operation that
    // uses it.
    FillResult result;
    Rows pixelsAfter;  // empty: unchanged
    Rows lockAfter;    // empty: unchanged
};

// 'g' is 128 and 'G' is 100, so "ggGG" is one area at threshold 28 and two at 27. Several rows
// start with marks outside the area to be found, such as "00111" becoming "11000", so marks that
// were not cleared would show. Where both layers bound a fill at threshold 255, every pixel colour
// is near enough, so the stop after two pixels comes from the mask changing from 'o' to 'h'.
const Case kCases[] = {
    // The exact fill.
    {"exact fill takes the 4-connected area of the seed colour", Op::FloodFill, settings(kRed),
     {"..#..", "..#..", "#####", ".#..."}, {}, {}, 2, 0, FillResult::Filled,
     {"..#..", "..#..", "#####", ".#rrr"}, {}},
    {"exact fill: paint colour equal to the seed changes nothing", Op::FloodFill, settings(kWhite),
     {"...", "..."}, {}, {}, 1, 1, FillResult::SeedRejected, {}, {}},
    {"exact fill: opaque black refused without canDrawOnBlack", Op::FloodFill, settings(kRed, 128, false),
     {"##."}, {}, {}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"exact fill: opaque black filled with canDrawOnBlack", Op::FloodFill, settings(kRed, 128, true),
     {"##."}, {}, {}, 0, 0, FillResult::Filled, {"rr."}, {}},
    {"exact fill: transparent black is not opaque black", Op::FloodFill, settings(kRed, 128, false),
     {"oo."}, {}, {}, 0, 0, FillResult::Filled, {"rr."}, {}},
    {"exact fill: alpha takes part in matching", Op::FloodFill, settings(kRed),
     {"..h."}, {}, {}, 0, 0, FillResult::Filled, {"rrh."}, {}},
    {"exact fill: a cross is one 4-connected area", Op::FloodFill, settings(kRed),
     {"#.#", "...", "#.#"}, {}, {}, 1, 1, FillResult::Filled, {"#r#", "rrr", "#r#"}, {}},
    {"exact fill: a one-pixel area is not painted", Op::FloodFill, settings(kRed),
     {"###", "#.#", "###"}, {}, {}, 1, 1, FillResult::LonePixel, {}, {}},
    {"exact fill: a two-pixel area is painted whole", Op::FloodFill, settings(kRed),
     {"####", "#..#", "####"}, {}, {}, 2, 1, FillResult::Filled, {"####", "#rr#", "####"}, {}},
    {"exact fill: areas touching at a corner are filled apart", Op::FloodFill, settings(kRed),
     {"##..", "##..", "..##", "..##"}, {}, {}, 0, 0, FillResult::Filled, {"##..", "##..", "rr##", "rr##"}, {}},
    {"exact fill: a one-pixel diagonal line stops it", Op::FloodFill, settings(kRed),
     {"...#", "..#.", ".#..", "#..."}, {}, {}, 0, 2, FillResult::Filled, {"rrr#", "rr#.", "r#..", "#..."}, {}},
    {"exact fill: no wrap from the right edge into the next row", Op::FloodFill, settings(kRed),
     {"..##", "##.."}, {}, {}, 2, 0, FillResult::Filled, {"..##", "##rr"}, {}},
    {"exact fill: no wrap from the left edge into the row before", Op::FloodFill, settings(kRed),
     {"..##", "##.."}, {}, {}, 0, 1, FillResult::Filled, {"rr##", "##.."}, {}},
    {"exact fill: leaves the lock mask alone", Op::FloodFill, settings(kRed),
     {"..#"}, {}, {"1x0"}, 0, 0, FillResult::Filled, {"rr#"}, {}},

    // The threshold fill of the pixels.
    {"threshold fill: paint equal to the seed changes nothing, near colours around or not",
     Op::FloodFillWithTreshold, settings(kWhite, 128), {"..nn"}, {}, {"0011"}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"threshold fill: opaque black refused without canDrawOnBlack", Op::FloodFillWithTreshold,
     settings(kRed, 128, false), {"##."}, {}, {"001"}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"threshold fill: threshold 0 takes only the exact colour", Op::FloodFillWithTreshold, settings(kRed, 0),
     {"..n.."}, {}, {"00111"}, 0, 0, FillResult::Filled, {"rrn.."}, {"11000"}},
    {"threshold fill: the bound is inclusive (28 apart, threshold 28)", Op::FloodFillWithTreshold,
     settings(kRed, 28), {"ggGG"}, {}, {}, 0, 0, FillResult::Filled, {"rrrr"}, {"1111"}},
    {"threshold fill: 27 is below a difference of 28", Op::FloodFillWithTreshold, settings(kRed, 27),
     {"ggGG"}, {}, {}, 0, 0, FillResult::Filled, {"rrGG"}, {"1100"}},
    {"threshold fill: threshold 255 paints the whole canvas", Op::FloodFillWithTreshold, settings(kRed, 255),
     {".#o", "hbm"}, {}, {}, 0, 1, FillResult::Filled, {"rrr", "rrr"}, {"111", "111"}},
    {"threshold fill: the lock mask becomes exactly the painted set, junk cleared",
     Op::FloodFillWithTreshold, settings(kRed, 10), {"n..#b", "..#bb"}, {}, {"xx1xx", "1xx01"}, 1, 1,
     FillResult::Filled, {"rrr#b", "rr#bb"}, {"11100", "11000"}},
    {"threshold fill: a lone pixel clears the lock mask", Op::FloodFillWithTreshold, settings(kRed, 10),
     {"#.#"}, {}, {"111"}, 1, 0, FillResult::LonePixel, {}, {"000"}},

    // The exact mask fill.
    {"mask fill: the mask's area is painted whatever the pixels hold", Op::FloodFillMaskOnly, settings(kRed),
     {"b.g."}, {"..#."}, {}, 0, 0, FillResult::Filled, {"rrg."}, {"1100"}},
    {"mask fill: transparent mask seed refused without canDrawOnBlack", Op::FloodFillMaskOnly,
     settings(kRed, 128, false), {"..."}, {"oo#"}, {"001"}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"mask fill: transparent mask seed accepted with canDrawOnBlack", Op::FloodFillMaskOnly,
     settings(kRed, 128, true), {"..."}, {"oo#"}, {}, 0, 0, FillResult::Filled, {"rr."}, {"110"}},
    {"mask fill: opaque black mask seed accepted without canDrawOnBlack", Op::FloodFillMaskOnly,
     settings(kRed, 128, false), {"..."}, {"##."}, {}, 0, 0, FillResult::Filled, {"rr."}, {"110"}},
    {"mask fill: no comparison with the paint colour", Op::FloodFillMaskOnly, settings(kRed), {"..."},
     {"rr#"}, {}, 0, 0, FillResult::Filled, {"rr."}, {"110"}},

    // The threshold mask fill.
    {"threshold mask fill: opaque mask seed refused without canDrawOnBlack", Op::FloodFillMaskOnlyWithThreshold,
     settings(kRed, 128, false), {"..."}, {"..#"}, {"100"}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"threshold mask fill: transparent mask seed accepted without canDrawOnBlack",
     Op::FloodFillMaskOnlyWithThreshold, settings(kRed, 0, false), {"..."}, {"oo#"}, {}, 0, 0,
     FillResult::Filled, {"rr."}, {"110"}},
    {"threshold mask fill: paint equal to the mask's seed colour refused", Op::FloodFillMaskOnlyWithThreshold,
     settings(kRed), {"..."}, {"rr#"}, {}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"threshold mask fill: near mask colours are one area", Op::FloodFillMaskOnlyWithThreshold,
     settings(kRed, 28), {"bbbb"}, {"ggG#"}, {}, 0, 0, FillResult::Filled, {"rrrb"}, {"1110"}},

    // The lock areas.
    {"lock area: seed and paint colours alike, nothing painted", Op::LockAreaFill, settings(kRed),
     {".r.#."}, {}, {}, 0, 0, FillResult::Filled, {}, {"11100"}},
    {"lock area: decided channel by channel (magenta mixes white and red)", Op::LockAreaFill, settings(kRed),
     {".m#"}, {}, {}, 0, 0, FillResult::Filled, {}, {"110"}},
    {"lock area: opaque black refused without canDrawOnBlack, previous area kept", Op::LockAreaFill,
     settings(kRed, 128, false), {"##."}, {}, {"011"}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"lock area: opaque black taken with canDrawOnBlack", Op::LockAreaFill, settings(kRed, 128, true),
     {"##."}, {}, {"011"}, 0, 0, FillResult::Filled, {}, {"110"}},
    {"lock area: a lone pixel leaves an empty area", Op::LockAreaFill, settings(kRed), {"#.#"}, {},
     {"111"}, 1, 0, FillResult::LonePixel, {}, {"000"}},
    {"mask lock area: searched in the mask, not the pixels", Op::LockAreaFillMaskOnly, settings(kRed, 128, false),
     {"#.#."}, {"..#."}, {}, 0, 0, FillResult::Filled, {}, {"1100"}},
    {"mask lock area: the paint colour is no alternative", Op::LockAreaFillMaskOnly, settings(kRed),
     {"...."}, {"..r#"}, {}, 0, 0, FillResult::Filled, {}, {"1100"}},
    // Opaque black (0, 0, 0, 255) would pass red, green and blue by the transparent seed and
    // alpha by any opaque paint colour.
    {"mask lock area: an opaque black line stops it whatever the paint colour", Op::LockAreaFillMaskOnly,
     settings(kRed), {"....."}, {"oo#oo"}, {}, 0, 0, FillResult::Filled, {}, {"11000"}},
    {"mask lock area: opaque black in the mask refused", Op::LockAreaFillMaskOnly, settings(kRed, 128, false),
     {"...."}, {"##.."}, {"0011"}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"threshold lock area: near the seed or near the paint colour", Op::LockMaskFillWithThreshold,
     settings(kRed, 10), {".nrb"}, {}, {}, 0, 0, FillResult::Filled, {}, {"1110"}},
    {"threshold lock area: opaque black refused", Op::LockMaskFillWithThreshold, settings(kRed, 255, false),
     {"#.."}, {}, {"011"}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"threshold mask lock area: the paint colour is no alternative", Op::LockAreaFillWithThresholdMaskOnly,
     settings(kRed, 0), {"...."}, {"..r#"}, {}, 0, 0, FillResult::Filled, {}, {"1100"}},
    {"threshold mask lock area: opaque black in the mask refused", Op::LockAreaFillWithThresholdMaskOnly,
     settings(kRed, 255, false), {"..."}, {"#.."}, {"011"}, 0, 0, FillResult::SeedRejected, {}, {}},

    // The fills bounded by both layers.
    {"both layers: the outline and the child's own line each bound the area", Op::FloodFillMaskAndPixels,
     settings(kRed), {"....b.."}, {"o#ooooo"}, {}, 3, 0, FillResult::Filled, {"..rrb.."}, {"0011000"}},
    {"both layers: a child's line inside an outlined area bounds the fill around it", Op::FloodFillMaskAndPixels,
     settings(kRed), {".....", ".bbb.", ".b.b.", ".bbb.", "....."},
     {"ooooo", "ooooo", "ooooo", "ooooo", "ooooo"}, {}, 0, 0, FillResult::Filled,
     {"rrrrr", "rbbbr", "rb.br", "rbbbr", "rrrrr"}, {"11111", "10001", "10001", "10001", "11111"}},
    {"both layers: exact colours, so a near colour stops it", Op::FloodFillMaskAndPixels, settings(kRed, 10),
     {".n.b"}, {}, {}, 0, 0, FillResult::LonePixel, {}, {"0000"}},
    {"both layers with threshold: near colours are one area", Op::FloodFillMaskAndPixelsWithThreshold,
     settings(kRed, 10), {".n.b"}, {}, {}, 0, 0, FillResult::Filled, {"rrrb"}, {"1110"}},
    {"both layers with threshold: the outline still bounds it exactly", Op::FloodFillMaskAndPixelsWithThreshold,
     settings(kRed, 255), {"...."}, {"oohh"}, {}, 0, 0, FillResult::Filled, {"rr.."}, {"1100"}},
    {"both layers: paint equal to the seed colour refused", Op::FloodFillMaskAndPixels, settings(kRed), {"rr."},
     {}, {"001"}, 0, 0, FillResult::SeedRejected, {}, {}},
    {"both layers: opaque black refused without canDrawOnBlack", Op::FloodFillMaskAndPixelsWithThreshold,
     settings(kRed, 128, false), {"##."}, {}, {"001"}, 0, 0, FillResult::SeedRejected, {}, {}},
};

// One RegionFill serves all the cases, with canvases of different sizes one after another, so
// anything it carried over from an earlier search could show in a later result. Each case gets its
// own Canvas.
TEST(RegionFillCases, Table) {
    RegionFill fill;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(c.pixels, c.mask, c.lockBefore);
        // Both pictures are taken before the run because the operation works on the canvas in
        // place; they are the expected rows wherever a case leaves its own empty.
        const Rows pixels_before = canvas.pixel_rows();
        const Rows lock_before = canvas.lock_rows();
        EXPECT_EQ(canvas.run(fill, c.op, c.x, c.y, c.settings), c.result);
        EXPECT_EQ(canvas.pixel_rows(), c.pixelsAfter.empty() ? pixels_before : c.pixelsAfter);
        // With lockBefore and lockAfter both empty, this also requires that no lock mask was
        // created: "lock mask of 0 bytes" would not equal rows of zeros.
        EXPECT_EQ(canvas.lock_rows(), c.lockAfter.empty() ? lock_before : c.lockAfter);
    }
}

// A new operation has to be added here by hand to be covered by the seed test below. Raising the
// size without adding an entry would compile and leave a value-initialised one at the end.
constexpr std::array<Op, 10> kAllOperations = {
    Op::FloodFill,    Op::FloodFillWithTreshold, Op::FloodFillMaskOnly,        Op::FloodFillMaskOnlyWithThreshold,
    Op::FloodFillMaskAndPixels, Op::FloodFillMaskAndPixelsWithThreshold,
    Op::LockAreaFill, Op::LockAreaFillMaskOnly,  Op::LockMaskFillWithThreshold, Op::LockAreaFillWithThresholdMaskOnly,
};

// Off the canvas by a column or a row on each side; (3, 0) would still be a byte index inside
// the buffer (the first pixel of the next row), which must not count as on the canvas.
TEST(RegionFillCases, SeedOffTheCanvasIsRefusedBeforeAnythingChanges) {
    // The canvas is 3 by 2, so its buffer has 24 bytes. (-1, 2) also lands inside it: 4 * (3 * 2 -
    // 1) = 20, the last pixel of row 1. (3, 1) and (0, 2) both give 24, one past the end, while
    // (-1, 0) and (0, -1) give negative indices. Column and row therefore have to be checked each
    // on its own.
    const std::array<std::pair<int, int>, 6> seeds = {{{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {3, 1}, {-1, 2}}};
    RegionFill fill;
    for (const Op op : kAllOperations) {
        for (const auto& [x, y] : seeds) {
            SCOPED_TRACE(std::string(to_string(op)) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            // The lock mask mixes 0, 1 and junk, so either clearing it or rewriting it would
            // change the rows.
            Canvas canvas({"...", "..."}, {"...", "..."}, {"010", "x01"});
            // White on both layers with red paint and black allowed passes every seed rule, so
            // only the position can be the ground for refusal.
            EXPECT_EQ(canvas.run(fill, op, x, y, settings(kRed)), FillResult::SeedOutOfRange);
            EXPECT_EQ(canvas.pixel_rows(), (Rows{"...", "..."}));
            EXPECT_EQ(canvas.lock_rows(), (Rows{"010", "x01"}));
        }
    }
}

// The seed (1, 1) lies on the 4 by 2 canvas and its colour is acceptable, so BadBuffers has to
// come from the buffers themselves.
TEST(RegionFillCases, UnusableBuffersAreRefusedBeforeAnythingChanges) {
    RegionFill fill;
    const FillSettings s = settings(kRed);
    Canvas canvas({"....", "...."}, {"....", "...."}, {"0000", "0110"});
    const Rows pixels_before = canvas.pixel_rows();
    const Rows lock_before = canvas.lock_rows();
    const PixelView pixels{canvas.pixels.data(), 4, 2};

    struct Refusal {
        const char* name;
        Op op;
        FillBuffers buffers;
    };
    // 24 bytes, complete for its own 3 by 2 size, and with the same height as the canvas: the
    // width alone makes it unfit. It must outlive the refusals, which point into it.
    std::vector<std::uint8_t> small_mask(4 * 3 * 2, 255);
    // LockAreaFill searches the pixels, so its empty mask view is no fault and only the null lock
    // mask counts. The null data pointers come with the right 4 by 2 size, so comparing sizes is
    // not enough to refuse them. The shared-buffer rows matter because painting would change a
    // mask that is still being searched, and resetting the lock mask would wipe the picture.
    const Refusal refusals[] = {
        {"no lock mask", Op::FloodFillWithTreshold, {pixels, ConstPixelView{canvas.mask.data(), 4, 2}, nullptr}},
        {"no lock mask for a lock area", Op::LockAreaFill, {pixels, ConstPixelView{}, nullptr}},
        {"mask of another size", Op::FloodFillMaskOnly, {pixels, ConstPixelView{small_mask.data(), 3, 2}, &canvas.lock}},
        {"no mask", Op::FloodFillMaskOnlyWithThreshold, {pixels, ConstPixelView{nullptr, 4, 2}, &canvas.lock}},
        {"mask is the pixel buffer", Op::FloodFillMaskOnly, {pixels, ConstPixelView{pixels}, &canvas.lock}},
        {"lock mask is the pixel buffer", Op::FloodFillWithTreshold,
         {PixelView{canvas.lock.data(), 4, 2}, ConstPixelView{}, &canvas.lock}},
        {"no pixels", Op::FloodFill, {PixelView{nullptr, 4, 2}, ConstPixelView{}, &canvas.lock}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fill.Run(r.op, r.buffers, 1, 1, s), FillResult::BadBuffers);
        EXPECT_EQ(canvas.pixel_rows(), pixels_before);
        EXPECT_EQ(canvas.lock_rows(), lock_before);
    }
}

// The same seed twice in a row: the pixel fills (those bounded by both layers too) stop at the
// seed now having the paint colour,
// the mask fills paint the same area again because the mask has not changed.
TEST(RegionFillCases, RepeatAtTheSameSeed) {
    struct Repeat {
        Op op;
        engine::Color32 secondPaint;
        FillResult second;
        Rows pixelsAfter;
    };
    // The first run turns "..#b" into "rr#b". A pixel fill then meets a red seed with red paint
    // and is rejected. A mask fill looks at "oo#o" again, finds the same two pixels and repaints
    // them, which shows in the pixels only with blue paint: "bb#b".
    const Repeat repeats[] = {
        {Op::FloodFill, kRed, FillResult::SeedRejected, {"rr#b"}},
        {Op::FloodFillWithTreshold, kRed, FillResult::SeedRejected, {"rr#b"}},
        {Op::FloodFillMaskOnly, kRed, FillResult::Filled, {"rr#b"}},
        {Op::FloodFillMaskOnly, kBlue, FillResult::Filled, {"bb#b"}},
        {Op::FloodFillMaskOnlyWithThreshold, kRed, FillResult::Filled, {"rr#b"}},
        {Op::FloodFillMaskOnlyWithThreshold, kBlue, FillResult::Filled, {"bb#b"}},
        {Op::FloodFillMaskAndPixels, kRed, FillResult::SeedRejected, {"rr#b"}},
        {Op::FloodFillMaskAndPixelsWithThreshold, kRed, FillResult::SeedRejected, {"rr#b"}},
    };
    for (const Repeat& r : repeats) {
        SCOPED_TRACE(to_string(r.op));
        RegionFill fill;
        Canvas canvas({"..#b"}, {"oo#o"}, {"0001"});
        // ASSERT because the second run means nothing unless the first one filled. Threshold 0
        // makes the threshold operations find the same area as the exact ones.
        ASSERT_EQ(canvas.run(fill, r.op, 0, 0, settings(kRed, 0)), FillResult::Filled);
        const Rows lock_after_first = canvas.lock_rows();
        EXPECT_EQ(canvas.run(fill, r.op, 0, 0, settings(r.secondPaint, 0)), r.second);
        EXPECT_EQ(canvas.pixel_rows(), r.pixelsAfter);
        // Holds for two different reasons: a rejected seed does not touch the lock mask, and a
        // repeated mask fill clears it and marks the same pixels again.
        EXPECT_EQ(canvas.lock_rows(), lock_after_first);
    }
}

// A picture on which the four lock-area operations find four different areas, so the table
// of the selector shows in its result.
TEST(RegionFillCases, CreateAreaLockMaskRunsTheOperationTheSettingsSelect) {
    struct Selection {
        bool useThreshold;
        bool useMaskLayerOnly;
        Op expected;
        Rows lockAfter;
        FillResult result;
    };
    // Traced from pixel 0 with red paint and threshold 10: in "..nr#", exact matching stops at 'n'
    // (250), while the threshold takes it and then 'r' through the paint colour, stopping at '#'.
    // In ".n.#.", exact matching has no neighbour to take, and the threshold runs on to '#', three
    // pixels in.
    const Selection selections[] = {
        {false, false, Op::LockAreaFill, {"11000"}, FillResult::Filled},
        {true, false, Op::LockMaskFillWithThreshold, {"11110"}, FillResult::Filled},
        {false, true, Op::LockAreaFillMaskOnly, {"00000"}, FillResult::LonePixel},
        {true, true, Op::LockAreaFillWithThresholdMaskOnly, {"11100"}, FillResult::Filled},
    };
    for (const Selection& sel : selections) {
        SCOPED_TRACE(to_string(sel.expected));
        // Checked apart from the search, so that a failure tells a wrong choice from a wrong area.
        EXPECT_EQ(ChooseAreaLock(sel.useThreshold, sel.useMaskLayerOnly), sel.expected);
        RegionFill fill;
        // The old mark on the last pixel belongs to none of the four areas, so it must be gone
        // every time, after the lone pixel too.
        Canvas canvas({"..nr#"}, {".n.#."}, {"00011"});
        const FillResult result = fill.CreateAreaLockMask(
            sel.useThreshold, sel.useMaskLayerOnly,
            FillBuffers{PixelView{canvas.pixels.data(), 5, 1}, ConstPixelView{canvas.mask.data(), 5, 1}, &canvas.lock},
            0, 0, settings(kRed, 10));
        EXPECT_EQ(result, sel.result);
        EXPECT_EQ(canvas.lock_rows(), sel.lockAfter);
        // Lock areas paint nothing, even though they receive a paint colour, which LockAreaFill
        // and LockMaskFillWithThreshold use for matching.
        EXPECT_EQ(canvas.pixel_rows(), (Rows{"..nr#"}));
    }
}

TEST(RegionFillCases, ChooseFillTable) {
    // The arguments are threshold, then mask only. These four calls leave the third at its
    // default, which has to mean that the fill is not bounded by both layers.
    EXPECT_EQ(ChooseFill(false, false), Op::FloodFill);
    EXPECT_EQ(ChooseFill(true, false), Op::FloodFillWithTreshold);
    EXPECT_EQ(ChooseFill(false, true), Op::FloodFillMaskOnly);
    EXPECT_EQ(ChooseFill(true, true), Op::FloodFillMaskOnlyWithThreshold);
    // With the third argument true the mask-only flag no longer matters, so both of its values
    // must give the same operation.
    for (const bool maskOnly : {false, true}) {
        EXPECT_EQ(ChooseFill(false, maskOnly, true), Op::FloodFillMaskAndPixels);
        EXPECT_EQ(ChooseFill(true, maskOnly, true), Op::FloodFillMaskAndPixelsWithThreshold);
    }
}

TEST(RegionFillCases, CompareThresholdIsAnInclusiveDistance) {
    // Held as int, not byte, so that the failure message prints numbers instead of characters; the
    // call below narrows them.
    struct Row {
        int a;
        int b;
        int threshold;
        bool expected;
    };
    // Pairs come in both orders because a difference kept in a byte would wrap: 10 - 20 would turn
    // into 246. The distance may equal the threshold (10 and 20 within 10) but not exceed it (10
    // and 21), and 255 is the one threshold that accepts 0 against 255.
    const Row rows[] = {
        {10, 20, 10, true}, {20, 10, 10, true}, {10, 21, 10, false}, {21, 10, 10, false}, {7, 7, 0, true},
        {7, 8, 0, false},   {0, 255, 255, true}, {255, 0, 254, false}, {255, 255, 0, true}, {0, 128, 128, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CompareThreshold(static_cast<std::uint8_t>(r.a), static_cast<std::uint8_t>(r.b),
                                   static_cast<std::uint8_t>(r.threshold)),
                  r.expected)
            << r.a << " vs " << r.b << " within " << r.threshold;
    }
}

}  // namespace
}  // namespace chromble::canvas
