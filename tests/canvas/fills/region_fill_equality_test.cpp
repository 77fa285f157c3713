// The fast fills against the plain breadth-first walk: every operation (the fills bounded by
// both the mask and the painted pixels among them), on many pictures,
// settings and seeds, must leave `pixels` and the lock mask byte for byte as the walk does,
// report what the walk did and name a changed rectangle that holds every pixel it changed and
// is empty when it changed none (what the canvas uploads and redraws), on every row path (AVX2, SSE2, portable) the processor runs. The
// random engine is seeded per case, so a failure names its case.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "canvas/region_fill.h"
#include "reference_fill.h"
#include "test_pictures.h"

namespace chromble::canvas {
namespace {

using testing::PictureKind;
using testing::Rng;

constexpr unsigned kBaseSeed = 0x5eed'f111u;

constexpr std::array<RegionOperation, 10> kOperations = {
    RegionOperation::FloodFill,           RegionOperation::FloodFillWithTreshold,
    RegionOperation::FloodFillMaskOnly,   RegionOperation::FloodFillMaskOnlyWithThreshold,
    RegionOperation::FloodFillMaskAndPixels, RegionOperation::FloodFillMaskAndPixelsWithThreshold,
    RegionOperation::LockAreaFill,        RegionOperation::LockAreaFillMaskOnly,
    RegionOperation::LockMaskFillWithThreshold, RegionOperation::LockAreaFillWithThresholdMaskOnly,
};

constexpr std::array<PictureKind, 8> kKinds = {
    PictureKind::Blank,      PictureKind::Outline,     PictureKind::Maze,        PictureKind::FewColours,
    PictureKind::Blocks,     PictureKind::NearColours, PictureKind::RandomBytes, PictureKind::OutlineMask,
};

int pick(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
bool chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }

// Mostly small pictures (every path, quickly), with the degenerate shapes and widths around the
// four-, eight- and sixteen-pixel steps of the row scans well represented.
// `large`: pictures whose areas span stretches of whole rows of 16 KB and more, which the fills
// write apart from the rest (see fill::fill_long).
std::pair<int, int> pick_size(Rng& rng, bool large) {
    if (large) return {pick(rng, 100, 320), pick(rng, 40, 160)};
    switch (pick(rng, 0, 9)) {
        case 0: return {1, 1};
        case 1: return {1, pick(rng, 2, 40)};
        case 2: return {pick(rng, 2, 40), 1};
        case 3: return {pick(rng, 2, 3), pick(rng, 2, 3)};
        case 4: {
            static const int widths[] = {3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 31, 32, 33};
            return {widths[pick(rng, 0, 15)], pick(rng, 2, 20)};
        }
        case 5: return {pick(rng, 40, 90), pick(rng, 20, 50)};
        default: return {pick(rng, 2, 32), pick(rng, 2, 32)};
    }
}

std::pair<int, int> pick_seed(Rng& rng, const std::vector<std::uint8_t>& source, int w, int h) {
    switch (pick(rng, 0, 9)) {
        case 0: return {pick(rng, 0, 1) * (w - 1), pick(rng, 0, 1) * (h - 1)};  // a corner
        case 1: return {pick(rng, 0, 1) * (w - 1), pick(rng, 0, h - 1)};        // left or right edge
        case 2: return {pick(rng, 0, w - 1), pick(rng, 0, 1) * (h - 1)};        // bottom or top edge
        case 3:                                                                  // on opaque black, if any
            for (int tries = 0; tries < 50; ++tries) {
                const int x = pick(rng, 0, w - 1), y = pick(rng, 0, h - 1);
                const std::uint8_t* p = &source[4 * (static_cast<std::size_t>(w) * y + x)];
                if (p[3] != 0 && p[0] == 0 && p[1] == 0 && p[2] == 0) return {x, y};
            }
            [[fallthrough]];
        default: return {pick(rng, 0, w - 1), pick(rng, 0, h - 1)};
    }
}

std::uint8_t pick_threshold(Rng& rng) {
    static const int chosen[] = {0, 1, 128, 254, 255};
    switch (pick(rng, 0, 3)) {
        case 0: return static_cast<std::uint8_t>(chosen[pick(rng, 0, 4)]);
        case 1: return static_cast<std::uint8_t>(pick(rng, 0, 24));
        default: return static_cast<std::uint8_t>(pick(rng, 0, 255));
    }
}

engine::Color32 colour_at(const std::vector<std::uint8_t>& bytes, int w, int x, int y) {
    const std::uint8_t* p = &bytes[4 * (static_cast<std::size_t>(w) * y + x)];
    return {p[0], p[1], p[2], p[3]};
}

std::string describe(engine::Color32 c) {
    std::ostringstream out;
    out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
    return out.str();
}

// The first difference between two buffers of pixels (or lock slots), or "" when equal.
std::string first_difference(const char* name, const std::vector<std::uint8_t>& expected,
                             const std::vector<std::uint8_t>& actual, int w) {
    std::ostringstream out;
    if (expected.size() != actual.size()) {
        out << name << ": " << actual.size() << " bytes, expected " << expected.size();
        return out.str();
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i] && differing++ == 0) first = i;
    }
    if (differing == 0) return "";
    const std::size_t pixel = first / 4;
    out << name << ": " << differing << " bytes differ; first at pixel (" << pixel % w << ", " << pixel / w
        << ") byte " << first % 4 << ": " << int(actual[first]) << ", expected " << int(expected[first]);
    return out.str();
}

// What is wrong with the rectangle a fill said it changed, or "": it must hold every pixel that
// differs, lie on the canvas, and be empty when none differs.
std::string check_changed(const engine::PixelRect& changed, const std::vector<std::uint8_t>& before,
                          const std::vector<std::uint8_t>& after, int w, int h) {
    engine::PixelRect differing;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = 4 * (static_cast<std::size_t>(w) * y + x);
            if (std::memcmp(&before[i], &after[i], 4) != 0) differing = differing.united({x, y, x + 1, y + 1});
        }
    std::ostringstream out;
    const auto show = [&](const engine::PixelRect& r) {
        out << "[" << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1 << ")";
    };
    const bool holds = differing.empty() || (changed.x0 <= differing.x0 && changed.y0 <= differing.y0 &&
                                             changed.x1 >= differing.x1 && changed.y1 >= differing.y1);
    const bool on_canvas = changed.empty() || (changed.x0 >= 0 && changed.y0 >= 0 && changed.x1 <= w && changed.y1 <= h);
    if (holds && on_canvas && differing.empty() == changed.empty()) return "";
    out << "changed rectangle ";
    show(changed);
    out << ", pixels that differ span ";
    show(differing);
    return out.str();
}

FillResult expected_result(const reference::Report& report) {
    switch (report.outcome) {
        case reference::Outcome::OutOfRange: return FillResult::SeedOutOfRange;
        case reference::Outcome::Rejected: return FillResult::SeedRejected;
        case reference::Outcome::Searched: return report.taken > 0 ? FillResult::Filled : FillResult::LonePixel;
    }
    return FillResult::BadBuffers;
}

// Runs one case: a picture and a mask, a starting lock mask, then a few operations in a row on
// the same buffers (as taps follow one another on a canvas). Returns "" or what went wrong.
std::string run_case(unsigned case_number, RegionFill& fill, int max_steps, bool large = false) {
    Rng rng(kBaseSeed + case_number);
    const auto [w, h] = pick_size(rng, large);
    const PictureKind picture_kind = kKinds[static_cast<std::size_t>(pick(rng, 0, kKinds.size() - 1))];
    const PictureKind mask_kind = chance(rng, 0.5) ? PictureKind::OutlineMask
                                                   : kKinds[static_cast<std::size_t>(pick(rng, 0, kKinds.size() - 1))];

    reference::Canvas ref;
    ref.texWidth = w;
    ref.texHeight = h;
    ref.pixels = testing::make_picture(picture_kind, w, h, rng);
    ref.maskPixels = testing::make_picture(mask_kind, w, h, rng);
    const std::size_t bytes = 4 * static_cast<std::size_t>(w) * h;
    const char* lock_start = "";
    switch (pick(rng, 0, 3)) {
        case 0: lock_start = "absent"; break;
        case 1:
            lock_start = "random marks";
            ref.lockMaskPixels.assign(bytes, 0);
            for (std::size_t i = 0; i < bytes; i += 4) ref.lockMaskPixels[i] = static_cast<std::uint8_t>(pick(rng, 0, 1));
            break;
        case 2:
            lock_start = "garbage";
            ref.lockMaskPixels.resize(bytes);
            for (auto& b : ref.lockMaskPixels) b = static_cast<std::uint8_t>(pick(rng, 0, 255));
            break;
        default:
            lock_start = "wrong size";
            ref.lockMaskPixels.assign(static_cast<std::size_t>(pick(rng, 1, 9)), 1);
            break;
    }

    std::vector<std::uint8_t> pixels = ref.pixels;
    const std::vector<std::uint8_t> mask = ref.maskPixels;
    std::vector<std::uint8_t> lock = ref.lockMaskPixels;
    // Half the cases let the fills keep track of the lock mask's marked rows between steps.
    const bool adopted = chance(rng, 0.5);
    struct Adoption {
        RegionFill& fill;
        ~Adoption() { fill.AdoptLockMask(nullptr); }
    } adoption{fill};
    if (adopted) fill.AdoptLockMask(&lock);

    const int steps = pick(rng, 1, max_steps);
    for (int step = 0; step < steps; ++step) {
        const RegionOperation operation =
            kOperations[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(kOperations.size()) - 1))];
        // The buffer whose colour the seed rule reads: the fills bounded by both layers take the
        // seed's colour from the painted pixels.
        const bool from_mask = ReadsMask(operation) && operation != RegionOperation::FloodFillMaskAndPixels &&
                               operation != RegionOperation::FloodFillMaskAndPixelsWithThreshold;
        const std::vector<std::uint8_t>& source = from_mask ? mask : pixels;
        const auto [x, y] = pick_seed(rng, source, w, h);

        FillSettings settings;
        switch (pick(rng, 0, 5)) {
            case 0: settings.paintColor = colour_at(source, w, x, y); break;  // paint equal to the seed
            case 2: settings.paintColor = colour_at(pixels, w, x, y); break;  // what is painted there: may change nothing
            case 1: settings.paintColor = colour_at(source, w, pick(rng, 0, w - 1), pick(rng, 0, h - 1)); break;
            default: settings.paintColor = testing::random_colour(rng); break;
        }
        settings.paintThreshold = pick_threshold(rng);
        settings.canDrawOnBlack = chance(rng, 0.5);
        ref.paintColor = settings.paintColor;
        ref.paintThreshold = settings.paintThreshold;
        ref.canDrawOnBlack = settings.canDrawOnBlack;

        const std::vector<std::uint8_t> before = pixels;
        const reference::Report report = reference::Run(operation, ref, x, y);
        const FillResult result = fill.Run(operation, FillBuffers{PixelView{pixels.data(), w, h},
                                                                  ConstPixelView{mask.data(), w, h}, &lock},
                                           x, y, settings);

        std::string fault = first_difference("pixels", ref.pixels, pixels, w);
        if (fault.empty()) fault = first_difference("lock mask", ref.lockMaskPixels, lock, w);
        if (fault.empty() && result != expected_result(report)) {
            fault = std::string("result ") + std::string(to_string(result)) + ", expected " +
                    std::string(to_string(expected_result(report)));
        }
        if (fault.empty()) fault = check_changed(fill.changed(), before, pixels, w, h);
        if (!fault.empty()) {
            std::ostringstream out;
            out << "case " << case_number << " step " << step << ": " << to_string(operation) << " at (" << x << ", "
                << y << ") on a " << w << "x" << h << " " << to_string(picture_kind) << " picture, "
                << to_string(mask_kind) << " mask, lock mask at start " << lock_start
                << (adopted ? " (adopted)" : "") << "; paint "
                << describe(settings.paintColor) << ", seed colour " << describe(colour_at(source, w, x, y))
                << ", threshold " << int(settings.paintThreshold) << ", canDrawOnBlack "
                << settings.canDrawOnBlack << "\n  " << fault;
            return out.str();
        }
    }
    return "";
}

// The portable build differs only in its row kernels, so it runs the first half of the cases.
#if defined(CHROMBLE_FILL_PORTABLE)
constexpr unsigned kCases = 3000;
#else
constexpr unsigned kCases = 6000;
#endif

class RegionFillEquality : public ::testing::TestWithParam<FillPath> {};

TEST_P(RegionFillEquality, EveryOperationLeavesTheBuffersAsTheBreadthFirstWalk) {
    RegionFill fill;  // one for all cases: reused scratch must not carry anything over
    if (!fill.UsePath(GetParam())) GTEST_SKIP() << "this processor has no " << to_string(GetParam());
    for (unsigned c = 0; c < kCases; ++c) {
        const std::string fault = run_case(c, fill, 5);
        if (!fault.empty()) {
            ADD_FAILURE() << fault;
            return;  // the first fault says it all; the rest would repeat it
        }
    }
}

TEST_P(RegionFillEquality, LargeAreasLeaveTheBuffersAsTheBreadthFirstWalk) {
    RegionFill fill;
    if (!fill.UsePath(GetParam())) GTEST_SKIP() << "this processor has no " << to_string(GetParam());
    constexpr unsigned kFirstLarge = 1'000'000;  // cases of their own, not those of the test above
    for (unsigned c = kFirstLarge; c < kFirstLarge + 300; ++c) {
        const std::string fault = run_case(c, fill, 5, true);
        if (!fault.empty()) {
            ADD_FAILURE() << fault;
            return;
        }
    }
}

// The build without vector code (as on ARM) has only the portable path.
#if defined(CHROMBLE_FILL_PORTABLE)
INSTANTIATE_TEST_SUITE_P(RowPaths, RegionFillEquality, ::testing::Values(FillPath::portable),
                         [](const auto& info) { return std::string(to_string(info.param)); });
#else
INSTANTIATE_TEST_SUITE_P(RowPaths, RegionFillEquality,
                         ::testing::Values(FillPath::avx2, FillPath::sse2, FillPath::portable),
                         [](const auto& info) { return std::string(to_string(info.param)); });
#endif

TEST(RegionFillPaths, ANewFillRunsTheBestPathAndRefusesOnesTheProcessorLacks) {
    RegionFill fill;
    EXPECT_EQ(fill.path(), BestFillPath());
    EXPECT_TRUE(CanRunFillPath(FillPath::portable));
    for (FillPath path : {FillPath::avx2, FillPath::sse2, FillPath::portable}) {
        RegionFill other;
        ASSERT_TRUE(other.UsePath(FillPath::portable));
        EXPECT_EQ(other.UsePath(path), CanRunFillPath(path)) << to_string(path);
        EXPECT_EQ(other.path(), CanRunFillPath(path) ? path : FillPath::portable) << to_string(path);
    }
#if defined(CHROMBLE_FILL_PORTABLE)
    EXPECT_FALSE(CanRunFillPath(FillPath::sse2));
    EXPECT_EQ(BestFillPath(), FillPath::portable);
#endif
}

}  // namespace
}  // namespace chromble::canvas
