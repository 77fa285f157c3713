// Where a tap on an outline fills: the nearest pixel the outline layer leaves clear, within
// reach, never the line.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "canvas/fill_seed.h"

namespace chromble::canvas {
namespace {

// A mask from rows of text: '#' a line pixel (opaque), '+' its soft fringe, '.' clear.
struct Mask {
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;
    explicit Mask(const std::vector<std::string>& rows) : width(static_cast<int>(rows[0].size())), height(static_cast<int>(rows.size())) {
        for (int y = height - 1; y >= 0; --y)  // the first row is the top, as drawn
            for (char c : rows[static_cast<std::size_t>(y)]) {
                const std::uint8_t a = c == '#' ? 255 : c == '+' ? 90 : 0;
                bytes.insert(bytes.end(), {0, 0, 0, a});
            }
    }
    ConstPixelView view() const { return {bytes.data(), width, height}; }
};

TEST(FillSeed, ATapOnALineGoesToTheNearestClearPixelWithinReach) {
    const Mask mask({
        "......#.....",
        "......#.....",
        ".....+#+....",
        "......##....",
        "......#.....",
    });
    auto at = [&](int x, int top_row) { return SeedPoint{x, mask.height - 1 - top_row}; };
    struct Case {
        const char* name;
        SeedPoint tap;
        int reach;
        std::optional<SeedPoint> expected;
    };
    const std::vector<Case> cases = {
        {"clear already", at(2, 0), 40, at(2, 0)},
        {"on the line, the left side nearer", at(6, 0), 40, at(5, 0)},
        {"on the fringe: of the clear pixels next to it, the lowest row first", at(5, 2), 40, at(5, 3)},
        {"in the thick part", at(7, 3), 40, at(7, 4)},
        {"two pixels in: the nearest by distance", at(6, 3), 40, at(5, 3)},
        {"no reach: where it lands", at(6, 0), 0, at(6, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(nearest_clear_seed(mask.view(), c.tap.x, c.tap.y, c.reach), c.expected) << c.name;

    const Mask solid({"###", "###", "###"});
    EXPECT_EQ(nearest_clear_seed(solid.view(), 1, 1, 40), std::nullopt) << "a tap on lines alone fills nothing";
}

}  // namespace
}  // namespace chromble::canvas
