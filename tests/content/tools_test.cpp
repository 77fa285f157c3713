// The content tools' building blocks on small fixtures that show each fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/io/png.h"
#include "tools/colour_segments.h"
#include "tools/contact_sheet.h"
#include "tools/distance_field.h"
#include "tools/fit.h"
#include "tools/gap_bridges.h"
#include "tools/outline.h"
#include "tools/pixel_finish.h"
#include "tools/regions.h"
#include "tools/road.h"
#include "tools/skeleton.h"
#include "tests/scratch_folder.h"

namespace {

using namespace chromble::content;

// Rows of '#' (set) and '.' (clear), top row first.
Mask mask_from(const std::vector<std::string>& rows) {
    Mask m(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) m.at(x, y) = rows[y][x] == '#';
    return m;
}

engine::Image blank(int w, int h) {
    engine::Image im;
    im.width = w;
    im.height = h;
    im.rgba.assign(im.byte_size(), 0);
    return im;
}

void paint_disc(engine::Image& im, float cx, float cy, float r, std::array<std::uint8_t, 4> c, float inner = -1) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const float d = std::hypot(x - cx, y - cy);
            if (d <= r && d > inner) std::copy(c.begin(), c.end(), im.pixel(x, y));
        }
}

TEST(DistanceField, MatchesBruteForceOnRandomMasks) {
    std::mt19937 rng(7);
    for (auto [w, h, density] : {std::tuple{1, 1, 50}, {9, 4, 20}, {31, 17, 5}, {40, 40, 1}, {12, 30, 60}}) {
        Mask m(w, h);
        std::uniform_int_distribution<int> pick(0, 99);
        for (auto& c : m.cells) c = pick(rng) < density;
        m.at(w / 2, h / 2) = 1;
        const Grid<float> d = squared_distance_to(m);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float best = 1e30f;
                for (int v = 0; v < h; ++v)
                    for (int u = 0; u < w; ++u)
                        if (m.at(u, v)) best = std::min(best, float((u - x) * (u - x) + (v - y) * (v - y)));
                ASSERT_EQ(d.at(x, y), best) << w << "x" << h << " at " << x << "," << y;
            }
    }
}

TEST(Morphology, ClosingSealsNarrowGapsOnlyAndKeepsLineWidth) {
    // A wall as thick as an outline's line, with a 3-cell gap and a 12-cell gap.
    Mask wall(40, 20);
    for (int y = 4; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            if (!(x >= 8 && x < 11) && !(x >= 22 && x < 34)) wall.at(x, y) = 1;
    const Mask closed = close(wall, 2.0f);
    // The narrow gap is bridged right across (so a 4-connected fill cannot pass); the wide one
    // is left alone.
    bool bridged = false;
    for (int y = 4; y < 16; ++y) bridged |= closed.at(8, y) && closed.at(9, y) && closed.at(10, y);
    EXPECT_TRUE(bridged) << "3-cell gap stays open";
    for (int y = 0; y < 20; ++y) EXPECT_FALSE(closed.at(28, y)) << "12-cell gap was sealed at row " << y;
    // Away from the gaps the wall is exactly as wide as before.
    for (int y = 0; y < 20; ++y) EXPECT_EQ(closed.at(3, y), wall.at(3, y)) << "row " << y;
}

TEST(Regions, FourConnectedAreasAndTheBackground) {
    struct Case {
        std::vector<std::string> rows;
        int inside_areas;
        int smallest_inside;
    };
    const std::vector<Case> cases = {
        // A closed box: one inside area of 9 cells.
        {{".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."}, 1, 9},
        // A gap in the right wall: the inside joins the background.
        {{".......", ".#####.", ".#.....", ".#...#.", ".#...#.", ".#####.", "......."}, 0, 0},
        // Touching only diagonally does not connect under a 4-connected fill.
        {{"#####", "#..##", "#.#.#", "##..#", "#####"}, 2, 3},
    };
    for (const Case& c : cases) {
        const Regions r = find_regions(mask_from(c.rows));
        int inside = 0, smallest = 1 << 30;
        for (const Region& reg : r.regions)
            if (!reg.touches_border) {
                ++inside;
                smallest = std::min(smallest, reg.area);
            }
        EXPECT_EQ(inside, c.inside_areas) << c.rows[1];
        if (c.inside_areas) {
            EXPECT_EQ(smallest, c.smallest_inside) << c.rows[1];
        }
    }
}

TEST(Regions, InnerRadiusMeasuresTheWidestDisc) {
    Mask walls(40, 40, 1);
    for (int y = 10; y < 30; ++y)
        for (int x = 5; x < 35; ++x) walls.at(x, y) = 0;  // 30 x 20 room
    const Regions r = find_regions(walls);
    ASSERT_EQ(r.regions.size(), 1u);
    EXPECT_FLOAT_EQ(r.regions[0].inner_radius, 10.0f);
}

int inside_areas(const Mask& lines) {
    int n = 0;
    for (const Region& r : find_regions(lines).regions) n += !r.touches_border;
    return n;
}

TEST(Outline, SealsAGapInTheLineArtAlongTheColourEdge) {
    // A ring of line art with a wide gap on its right, over a filled disc of colour.
    engine::Image colour = blank(200, 200), lines = blank(200, 200);
    paint_disc(colour, 100, 100, 60, {200, 80, 80, 255});
    paint_disc(lines, 100, 100, 66, {0, 0, 0, 255}, 54);
    for (int y = 85; y < 115; ++y)
        for (int x = 140; x < 200; ++x) lines.pixel(x, y)[3] = 0;
    ASSERT_FALSE(flood_fill(line_cells(lines), 0, 0).at(100, 100) == 0) << "the fixture must leak";

    const engine::Image out = make_outline(&lines, colour, OutlineSettings{});
    const Mask l = line_cells(out);
    EXPECT_FALSE(flood_fill(l, 0, 0).at(100, 100)) << "the disc still leaks into the background";
    for (std::size_t i = 0; i < out.rgba.size(); i += 4)
        ASSERT_TRUE(out.rgba[i + 3] == 0 || out.rgba[i + 3] == 255) << "line pixels must be opaque or clear";
}

TEST(Outline, DrawsLinesWhereColourAreasMeetAndFillsPocketsTooSmallToTap) {
    // Left half blue, right half yellow, a small dark dot (an eye) in the yellow half.
    engine::Image art = blank(240, 160);
    for (int y = 20; y < 140; ++y)
        for (int x = 20; x < 220; ++x) {
            std::uint8_t* p = art.pixel(x, y);
            const bool left = x < 120;
            p[0] = left ? 40 : 250;
            p[1] = left ? 90 : 220;
            p[2] = left ? 230 : 40;
            p[3] = 255;
        }
    paint_disc(art, 170, 80, 6, {0, 0, 0, 255});
    OutlineSettings s;
    s.detail_area = 1000;
    s.dark_luminance = 60;
    s.colour_tolerance = 12;
    const Regions r = find_regions(line_cells(make_outline(nullptr, art, s)));
    int inside = 0;
    for (const Region& reg : r.regions) {
        if (reg.touches_border) continue;
        ++inside;
        EXPECT_GE(reg.area, kMinInsideArea);
    }
    EXPECT_EQ(inside, 2) << "one area per colour half, the eye's ring filled in";

    Mask ring(100, 100, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const float d = std::hypot(x - 50.0f, y - 50.0f);
            ring.at(x, y) = d <= 20 && d > 12;  // encloses a pocket of about 450 cells
        }
    EXPECT_EQ(fill_small_pockets(ring, kMinInsideArea, kMinInsideRadius), 1);
    EXPECT_TRUE(ring.at(50, 50));
}


// Line art that draws only the silhouette of a two-coloured subject (a muzzle it leaves open):
// the colour border closes the second part when asked to.
TEST(Outline, ColourBordersCloseAPartTheLineArtLeavesOpen) {
    engine::Image colour = blank(240, 240), lines = blank(240, 240);
    paint_disc(colour, 120, 120, 90, {240, 160, 60, 255});
    paint_disc(colour, 120, 150, 40, {250, 250, 250, 255});
    paint_disc(lines, 120, 120, 96, {0, 0, 0, 255}, 84);
    for (const int detail : {0, 1000}) {
        OutlineSettings s;
        s.detail_area = detail;
        EXPECT_EQ(inside_areas(line_cells(make_outline(&lines, colour, s))), detail ? 2 : 1) << "detail " << detail;
    }
}

TEST(Road, RunsUnderTheWheelsAsAnAreaOfItsOwn) {
    // A wheel on a 300 x 400 page (rows bottom first), its lowest cell at row 150.
    Mask m(300, 400, 0);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x) {
            const float d = std::hypot(x - 150.0f, y - 190.0f);
            m.at(x, y) = d <= 40 && d > 28;
        }
    RoadSettings s;
    s.margin = 20;
    ASSERT_TRUE(add_road(m, s));
    EXPECT_TRUE(m.at(150, 150)) << "the wheel stands on the road";
    EXPECT_TRUE(m.at(20, 100) && m.at(279, 100)) << "the road's ends are closed";
    EXPECT_FALSE(m.at(19, 150) || m.at(280, 150)) << "the road keeps the page margin";
    const Regions r = find_regions(m);
    const int road = r.labels[m.index(30 + 12, 145 - 12 - 5)];
    ASSERT_GE(road, 0);
    EXPECT_FALSE(r.regions[static_cast<std::size_t>(road)].touches_border) << "the road is not closed";
    EXPECT_EQ(inside_areas(m), 2) << "the wheel and the road, the dashes not cutting the road in pieces";

    Mask low(300, 400, 0);
    low.at(150, 30) = 1;
    EXPECT_FALSE(add_road(low, s)) << "no room under a drawing at the page's foot";
    EXPECT_EQ(std::count(low.cells.begin(), low.cells.end(), 1), 1);
}

TEST(Skeleton, ThinsToOneCellAndKeepsEveryEnclosedArea) {
    // Two thick rings side by side, joined by a thick bar: two enclosed areas.
    Mask m(120, 60, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const float a = std::hypot(x - 30.0f, y - 30.0f), b = std::hypot(x - 90.0f, y - 30.0f);
            m.at(x, y) = (a <= 24 && a > 12) || (b <= 24 && b > 12) || (x > 50 && x < 70 && y > 22 && y < 38);
        }
    ASSERT_EQ(inside_areas(m), 2);
    const Mask s = skeleton(m);
    EXPECT_EQ(inside_areas(s), 2);
    // One cell wide: no 2 x 2 block survives.
    for (int y = 0; y + 1 < 60; ++y)
        for (int x = 0; x + 1 < 120; ++x)
            EXPECT_FALSE(s.at(x, y) && s.at(x + 1, y) && s.at(x, y + 1) && s.at(x + 1, y + 1)) << x << "," << y;
}

TEST(GapBridges, CarryAStrokeOnToTheLineItPointsAt) {
    struct Case {
        int stroke_end;   // x where the horizontal stroke stops
        int wall_x;       // x of the vertical line
        bool bridged;
    };
    for (const Case& c : {Case{60, 80, true}, Case{60, 95, true}, Case{30, 150, false}}) {
        Mask sk(200, 60, 0);
        for (int x = 5; x <= c.stroke_end; ++x) sk.at(x, 30) = 1;
        for (int y = 2; y < 58; ++y) sk.at(c.wall_x, y) = 1;
        const Mask b = gap_bridges(sk);
        bool reaches = true;
        for (int x = c.stroke_end + 1; x < c.wall_x; ++x) reaches &= b.at(x, 30) == 1;
        EXPECT_EQ(reaches, c.bridged) << "stroke to " << c.stroke_end << ", wall at " << c.wall_x;
        // The stroke's far end points at nothing and gets no bridge.
        for (int x = 0; x < 5; ++x) EXPECT_FALSE(b.at(x, 30));
    }
}

TEST(Fit, CentresTheDrawnBox) {
    engine::Image im = blank(100, 60);
    for (int y = 5; y < 15; ++y)
        for (int x = 2; x < 22; ++x) im.pixel(x, y)[3] = 255;
    centre_drawing(im);
    const auto b = drawn_bounds(im);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->min_x, 40);
    EXPECT_EQ(b->max_x, 59);
    EXPECT_EQ(b->min_y, 25);
    EXPECT_EQ(b->max_y, 34);
}

TEST(PixelFinish, AppliesEachTouch) {
    struct Case {
        FinishSettings settings;
        std::array<std::uint8_t, 4> in, out;
    };
    FinishSettings white, opaque, levels, faint, hard;
    white.white = true;
    opaque.opaque = true;
    levels.levels = 2;
    faint.max_alpha = 40;
    hard.white = hard.hard = true;
    const std::vector<Case> cases = {
        {white, {10, 20, 30, 128}, {255, 255, 255, 128}},
        {white, {10, 20, 30, 0}, {0, 0, 0, 0}},  // clear pixels keep no colour
        {opaque, {10, 20, 30, 0}, {10, 20, 30, 255}},
        {levels, {100, 200, 127, 130}, {0, 255, 0, 255}},
        {faint, {90, 90, 90, 200}, {90, 90, 90, 40}},
        {hard, {10, 20, 30, 128}, {255, 255, 255, 255}},
        {hard, {10, 20, 30, 127}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        engine::Image im = blank(1, 1);
        std::copy(c.in.begin(), c.in.end(), im.rgba.begin());
        finish_pixels(im, c.settings);
        EXPECT_EQ(std::vector<std::uint8_t>(im.rgba.begin(), im.rgba.end()),
                  std::vector<std::uint8_t>(c.out.begin(), c.out.end()));
    }
}

TEST(ContactSheet, ListsWhatIsMissingAndStillDrawsTheRest) {
    const auto root = chromble::test::fresh_test_folder("sheet");
    std::filesystem::create_directories(root / "Drawings/1");
    std::filesystem::create_directories(root / "Brushes");
    engine::Image outline = blank(580, 781);
    for (int y = 300; y < 320; ++y)
        for (int x = 0; x < 580; ++x) outline.pixel(x, y)[3] = 255;
    ASSERT_TRUE(engine::write_png(root / "Drawings/1/1.png", outline));
    ASSERT_TRUE(engine::write_png(root / "Brushes/01.png", blank(64, 64)));

    const ContactSheet sheet = make_contact_sheet(root);
    std::filesystem::remove_all(root);
    auto listed = [&](const std::string& name) {
        return std::find(sheet.missing.begin(), sheet.missing.end(), name) != sheet.missing.end();
    };
    EXPECT_FALSE(listed("Drawings/1/1"));
    EXPECT_TRUE(listed("Drawings/1/2"));
    EXPECT_TRUE(listed("Drawings/6/12"));
    EXPECT_TRUE(listed("Papers/paper"));
    EXPECT_TRUE(listed("Stickers/20"));
    EXPECT_TRUE(listed("Patterns/"));
    EXPECT_FALSE(listed("Brushes/"));
    EXPECT_TRUE(listed("UI/Icons/"));
    EXPECT_TRUE(listed("UI/Backgrounds/sky"));
    EXPECT_TRUE(listed("UI/Categories/06"));
    EXPECT_TRUE(listed("Thumbnails/6/12"));
    // 71 outlines, 10 papers, 10 backgrounds, 20 stickers, the pattern, icon and plate folders,
    // the sky, 6 category pictures and 72 thumbnails.
    EXPECT_EQ(sheet.missing.size(), 71u + 10 + 10 + 20 + 3 + 1 + 6 + 72);
    ASSERT_TRUE(sheet.image.valid());
    // The outline's black band (rows 300-319 from the bottom) shows in the first cell, drawn at
    // a quarter of its size 8 pixels from the sheet's top-left corner; the sheet's rows are
    // bottom first too.
    const int band_from_top = 8 + (781 - 1 - 310) / 4;
    EXPECT_LT(sheet.image.pixel(40, sheet.image.height - 1 - band_from_top)[0], 128);
    EXPECT_GT(sheet.image.pixel(40, sheet.image.height - 1 - (band_from_top + 20))[0], 128);
}

}  // namespace
