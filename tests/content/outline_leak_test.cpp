// The leak check over every outline: what a child's tap-to-fill on the mask would do.
// Filling from the background and from each inside area (4-connected, exact colour, as the
// canvas's mask fill does) must never join an inside area to the background, and every inside
// area must be big enough to tap. The background is the sky: the area at the page's top; a
// scene's ground may run to the sides and foot of the page, which bound a fill there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/png.h"
#include "tests/content/asset_tree.h"
#include "tools/distance_field.h"
#include "tools/outline.h"
#include "tools/regions.h"

namespace {

using chromble::content::testing::asset_root;

struct Fill {
    std::vector<int> cells;
    bool touches_top = false;
};

// Breadth-first 4-connected fill over pixels with exactly the seed's four bytes.
Fill fill_from(const engine::Image& im, int sx, int sy, std::vector<int>& owner, int id) {
    Fill f;
    const std::uint8_t* seed = im.pixel(sx, sy);
    const std::uint32_t want = seed[0] | seed[1] << 8 | seed[2] << 16 | std::uint32_t(seed[3]) << 24;
    auto same = [&](int x, int y) {
        const std::uint8_t* p = im.pixel(x, y);
        return (p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24) == want;
    };
    std::vector<int> queue{sy * im.width + sx};
    owner[queue[0]] = id;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head];
        const int x = i % im.width, y = i / im.width;
        f.cells.push_back(i);
        if (y == im.height - 1) f.touches_top = true;
        const int nx[4] = {x, x + 1, x - 1, x}, ny[4] = {y - 1, y, y, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= im.width || ny[k] >= im.height) continue;
            const int j = ny[k] * im.width + nx[k];
            if (owner[j] >= 0 || !same(nx[k], ny[k])) continue;
            owner[j] = id;
            queue.push_back(j);
        }
    }
    return f;
}

// True when some cell of the area has every cell closer than `radius` inside the area too.
bool holds_disc(const engine::Image& im, const std::vector<int>& owner, const Fill& area, int id, int radius) {
    std::vector<std::pair<int, int>> disc;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy < radius * radius) disc.emplace_back(dx, dy);
    // Far offsets first: they fail soonest near the area's edge.
    std::sort(disc.begin(), disc.end(), [](auto a, auto b) {
        return a.first * a.first + a.second * a.second > b.first * b.first + b.second * b.second;
    });
    for (int i : area.cells) {
        const int x = i % im.width, y = i / im.width;
        bool all = true;
        for (auto [dx, dy] : disc) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= im.width || py >= im.height || owner[py * im.width + px] != id) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

struct Picture {
    int category, number;
};

std::vector<Picture> all_pictures() {
    std::vector<Picture> out;
    for (int c = 1; c <= 6; ++c)
        for (int n = 1; n <= 12; ++n) out.push_back({c, n});
    return out;
}

class OutlineLeak : public ::testing::TestWithParam<Picture> {};

TEST_P(OutlineLeak, InsideAreasAreSealedAndBigEnoughToTap) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const auto [c, n] = GetParam();
    const auto path = asset_root() / "Drawings" / std::to_string(c) / (std::to_string(n) + ".png");
    engine::PngReadResult r = engine::read_png(path);
    ASSERT_TRUE(r) << path << ": " << r.reason;
    const engine::Image& im = r.image;
    ASSERT_EQ(im.width, 580);
    ASSERT_EQ(im.height, 781);

    // Only two colours, so a fill with or without threshold sees the same areas.
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
        const std::uint8_t* p = &im.rgba[i];
        const bool clear = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
        const bool line = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
        ASSERT_TRUE(clear || line) << "pixel " << i / 4 << " is neither clear nor opaque black";
    }

    std::vector<int> owner(static_cast<std::size_t>(im.width) * im.height, -1);
    const int top = im.height - 1;  // rows are bottom first
    ASSERT_EQ(im.pixel(0, top)[3], 0) << "the top corner must be background";
    const Fill background = fill_from(im, 0, top, owner, 0);

    long inside = 0;
    int areas = 0;
    for (int y = 0; y < im.height; ++y) {
        for (int x = 0; x < im.width; ++x) {
            const int i = y * im.width + x;
            if (owner[i] >= 0 || im.pixel(x, y)[3] != 0) continue;
            const int id = ++areas;
            const Fill area = fill_from(im, x, y, owner, id);
            EXPECT_FALSE(area.touches_top) << "inside area at (" << x << ", " << y << ") reaches the page's top";
            EXPECT_GE(static_cast<int>(area.cells.size()), chromble::content::kMinInsideArea)
                << "inside area at (" << x << ", " << y << ") is too small to tap";
            EXPECT_TRUE(holds_disc(im, owner, area, id, static_cast<int>(chromble::content::kMinInsideRadius)))
                << "inside area at (" << x << ", " << y << ") is too thin for a fingertip";
            inside += static_cast<long>(area.cells.size());
        }
    }
    EXPECT_GE(areas, 2) << "a subject's parts should be areas of their own to colour";
    // A body that leaked into the background leaves little more than lines within the outer edge.
    const long within = static_cast<long>(im.width) * im.height - static_cast<long>(background.cells.size());
    EXPECT_GE(static_cast<double>(inside) / static_cast<double>(within), 0.3) << "most of the subject leaked away";
}

// A gap in an outline lets the background run into the subject. Sealing every gap narrower
// than kSealedGap must therefore leave the background (nearly) as it was: only narrow inlets
// between parts may be cut off, never a whole body.
constexpr float kSealedGap = 16.0f;
constexpr long kMostCutOff = 8000;  // pixels, about 1.8 % of the page

TEST_P(OutlineLeak, NoGapLetsTheBackgroundIn) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const auto [c, n] = GetParam();
    const auto path = asset_root() / "Drawings" / std::to_string(c) / (std::to_string(n) + ".png");
    engine::PngReadResult r = engine::read_png(path);
    ASSERT_TRUE(r) << path;
    using namespace chromble::content;
    const Mask lines = line_cells(r.image);
    const Mask sealed = close(lines, kSealedGap / 2);
    const int top = lines.height - 1;
    const Mask background = flood_fill(lines, 0, top);
    const Mask background_when_sealed = flood_fill(sealed, 0, top);
    long cut_off = 0;
    for (std::size_t i = 0; i < background.size(); ++i)
        cut_off += background[i] && !background_when_sealed[i] && !sealed[i];
    EXPECT_LE(cut_off, kMostCutOff) << "closing small gaps cuts " << cut_off << " pixels off the background";
}

TEST_P(OutlineLeak, SubjectIsFittedAndCentredWithAMargin) {
    SKIP_UNLESS_ASSET_TREE_BUILT();
    const auto [c, n] = GetParam();
    const auto path = asset_root() / "Drawings" / std::to_string(c) / (std::to_string(n) + ".png");
    engine::PngReadResult r = engine::read_png(path);
    ASSERT_TRUE(r) << path;
    const engine::Image& im = r.image;
    int min_x = im.width, max_x = -1, min_y = im.height, max_y = -1;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (im.pixel(x, y)[3]) {
                min_x = std::min(min_x, x), max_x = std::max(max_x, x);
                min_y = std::min(min_y, y), max_y = std::max(max_y, y);
            }
    ASSERT_GE(max_x, 0) << "empty picture";
    const int left = min_x, right = im.width - 1 - max_x, bottom = min_y, top = im.height - 1 - max_y;
    EXPECT_GE(top, chromble::content::kMinMargin);
    // A car alone would leave a portrait page mostly empty: it stands on a road as wide as
    // the page allows.
    if (c == 2) {
        int foot = 0;
        for (int x = 0; x < im.width; ++x) foot += im.pixel(x, min_y)[3] != 0;
        EXPECT_GE(foot, 0.95 * (im.width - 2 * chromble::content::kMargin)) << "no road under the car";
    }
    // A scene's ground runs off the page at both sides, the subject standing on it; its foot
    // is the page's foot.
    if (left == 0 && right == 0) {
        EXPECT_EQ(im.pixel(im.width / 2, 0)[3], 0) << "a line along the page's foot";
        return;
    }
    EXPECT_GE(std::min({left, right, bottom}), chromble::content::kMinMargin);
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_LE(std::abs(top - bottom), 1);
    const double fill_x = double(max_x - min_x + 1) / (im.width - 2 * chromble::content::kMargin);
    const double fill_y = double(max_y - min_y + 1) / (im.height - 2 * chromble::content::kMargin);
    EXPECT_GE(std::max(fill_x, fill_y), 0.9) << "the subject does not fill the page in either direction";
}

INSTANTIATE_TEST_SUITE_P(Drawings, OutlineLeak, ::testing::ValuesIn(all_pictures()),
                         [](const auto& info) {
                             return "c" + std::to_string(info.param.category) + "_" + std::to_string(info.param.number);
                         });

}  // namespace
