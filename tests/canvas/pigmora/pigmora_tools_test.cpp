// The canvas's tools wired to its settings: which fill a tap runs, which lock area a press
// computes and how it confines the brushes, the brush shape's tint and the pattern.

#include <gtest/gtest.h>

#include "app/game_manager.h"
#include "engine/core/log.h"
#include "tests/canvas/pigmora/canvas_rig.h"

namespace chromble::test {
namespace {

using engine::Color32;
using engine::Vec2;
using engine::log::Capture;
using engine::log::Level;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

// A 40 x 20 canvas whose two layers each hold two walls across it:
//   mask:   transparent, with a faint column at x = 10 (alpha 100) and an opaque black one at
//           x = 20;
//   pixels: the clearing picture, white with a light grey column at x = 30.
// Exact searches stop at either wall of their layer, threshold searches (128) pass the
// faint/light one and stop at the next, so each search shows which layer it read how.
struct WalledCanvas {
    CanvasRig rig{700, 300};
    Pigmora* canvas = nullptr;

    explicit WalledCanvas(const std::string& settings, bool lock_area = true) {
        rig.shelf.pictures["Drawings/1/1"] = make_picture(40, 20, [](int x, int) {
            if (x == 10) return Color32{0, 0, 0, 100};
            if (x == 20) return Color32{0, 0, 0, 255};
            return Color32{0, 0, 0, 0};
        });
        rig.shelf.pictures["Papers/walled"] = make_picture(40, 20, [](int x, int) {
            return x == 30 ? Color32{200, 200, 200, 255} : kWhite;
        });
        rig.shelf.pictures["Patterns/red"] = plain_picture(2, 2, kRed);
        canvas = rig.open(
            {.pigmora = std::string(R"("useMaskImage": true, "useLockArea": )") + (lock_area ? "true, " : "false, ") +
                        settings,
             .renderer = R"("shader": "Canvas", "materialName": "CanvasMaskLayer", "mainTexture": "Papers/walled")",
             .pictureWidth = 40,
             .pictureHeight = 20});
    }

    // Columns [0, end) of row 5 are red, the rest not.
    void expect_red_up_to(int end) const {
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(pixel(*canvas, x, 5) == kRed, x < end) << "x = " << x << " holds " << +channel(*canvas, x, 5, 1);
    }
};

struct ChoiceCase {
    bool threshold, mask_only;
    int reach;  // columns [0, reach) are inside the area seeded at (5, 5)
};
const ChoiceCase kChoices[] = {
    {false, false, 30},  // FloodFill / LockAreaFill: pixels, stops at the grey column
    {true, false, 40},   // FloodFillWithTreshold / LockMaskFillWithThreshold: passes it
    {false, true, 10},   // FloodFillMaskOnly / LockAreaFillMaskOnly: the mask's faint column
    {true, true, 20},    // FloodFillMaskOnlyWithThreshold / LockAreaFillWithThresholdMaskOnly
};

std::string choice_settings(const ChoiceCase& c) {
    return std::string("\"useThreshold\": ") + (c.threshold ? "true" : "false") +
           ", \"useMaskLayerOnly\": " + (c.mask_only ? "true" : "false");
}

TEST(PigmoraTools, FillModeTapRunsTheFillTheTwoSettingsChoose) {
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(choice_settings(c));
        WalledCanvas w(choice_settings(c) + R"(, "drawMode": "FloodFill")", false);
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        w.rig.click(CanvasRig::centre(5, 5));
        w.expect_red_up_to(c.reach);
    }
}

// Seeded between the mask's black column (x = 20) and the grey painted one (x = 30): bounded by
// both, the fill stops at each; with the threshold the light grey no longer bounds it, while
// the outline still does.
TEST(PigmoraTools, FillBoundedByBothLayersStopsAtTheOutlineAndAtWhatWasPainted) {
    for (const bool threshold : {false, true}) {
        SCOPED_TRACE(threshold ? "threshold" : "exact");
        WalledCanvas w(std::string(R"("useMaskLayerAndPixels": true, "useMaskLayerOnly": true, "drawMode": "FloodFill", )"
                                   R"("useThreshold": )") +
                           (threshold ? "true" : "false"),
                       false);
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        w.rig.click(CanvasRig::centre(25, 5));
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(pixel(*w.canvas, x, 5) == kRed, x > 20 && (threshold || x < 30)) << "x = " << x;
    }
}

// A stroke started between the two mask columns stays left of the opaque black one for every
// opaque paint colour (its alpha once let the black line pass).
TEST(PigmoraTools, MaskLockAreaStopsAtAnOpaqueBlackLine) {
    for (const Color32 paint : {kRed, Color32{0, 0, 0, 255}, Color32{0, 200, 0, 255}}) {
        SCOPED_TRACE(+paint.g);
        WalledCanvas w(R"("useMaskLayerOnly": true, "brushSize": 2, "useAdditiveColors": false)");
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        w.canvas->paintColor = paint;
        w.rig.mouse_down(CanvasRig::centre(15, 5));
        w.rig.mouse_move(CanvasRig::centre(39, 5));
        w.rig.mouse_up();
        EXPECT_EQ(pixel(*w.canvas, 19, 5), paint);
        for (int x = 20; x < 40; ++x) EXPECT_NE(pixel(*w.canvas, x, 5), paint) << "x = " << x;
    }
}

TEST(PigmoraTools, PressComputesTheLockAreaTheSettingsChooseAndTheBrushStaysInside) {
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(choice_settings(c));
        WalledCanvas w(choice_settings(c) + R"(, "brushSize": 2, "useAdditiveColors": false)");
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        w.rig.mouse_down(CanvasRig::centre(1, 5));
        w.rig.mouse_move(CanvasRig::centre(39, 5));
        w.rig.mouse_up();
        w.expect_red_up_to(c.reach);
        // The lock mask holds the area; only the first byte of a pixel's slot is used.
        const auto& lock = w.canvas->lockMaskPixels();
        EXPECT_EQ(lock[4 * (40 * 5 + 2)], 1);
        EXPECT_EQ(lock[4 * (40 * 5 + 2) + 1], 0);
        EXPECT_EQ(lock[4 * (40 * 5 + c.reach - 1)], 1);
        if (c.reach < 40) {
            EXPECT_EQ(lock[4 * (40 * 5 + c.reach)], 0);
        }
    }
}

TEST(PigmoraTools, LockAreaConfinesThePatternButNotTheShapeBrush) {
    struct Case {
        const char* mode;
        bool confined;
    };
    const Case cases[] = {{"Pattern", true}, {"CustomBrush", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string settings = R"("useMaskLayerOnly": true, "brushSize": 3, "useAdditiveColors": false, )"
                                     R"("customPatterns": ["Patterns/red"], "drawMode": ")";
        WalledCanvas w(settings + c.mode + "\"");
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        // The brush shape is tinted with colour 0, red; both stamps reach past column 10.
        w.rig.click(CanvasRig::centre(9, 5));  // the area ends before column 10
        EXPECT_EQ(pixel(*w.canvas, 9, 5), kRed);
        EXPECT_EQ(pixel(*w.canvas, 10, 5) == kRed, !c.confined);
    }
}

// The lock area is the press's, also when the tool pressed with reads none and the round brush
// takes over while the press is held: the stroke stays where the press began.
TEST(PigmoraTools, LockAreaIsThePressesWhateverToolStampsFirst) {
    for (const char* mode : {"CustomBrush", "FloodFill"}) {
        SCOPED_TRACE(mode);
        WalledCanvas w(std::string(R"("useMaskLayerOnly": true, "brushSize": 2, "useAdditiveColors": false, )"
                                   R"("drawMode": ")") +
                       mode + "\"");
        ASSERT_TRUE(w.canvas && w.canvas->ready());
        const Color32 green{0, 200, 0, 255};
        w.rig.mouse_down(CanvasRig::centre(5, 5));  // the area ends before column 10
        w.canvas->drawMode = DrawMode::Default;
        w.canvas->paintColor = green;
        w.rig.mouse_move(CanvasRig::centre(15, 5));
        w.rig.mouse_move(CanvasRig::centre(39, 5));
        w.rig.mouse_up();
        EXPECT_EQ(pixel(*w.canvas, 9, 5), green);
        for (int x = 10; x < 40; ++x) EXPECT_NE(pixel(*w.canvas, x, 5), green) << "x = " << x;
    }
}

TEST(PigmoraTools, LockAreaOfARefusedSeedKeepsThePreviousArea) {
    WalledCanvas w(R"("canDrawOnBlack": false, "useMaskLayerOnly": true, "brushSize": 1, "useAdditiveColors": false)");
    ASSERT_TRUE(w.canvas && w.canvas->ready());
    w.rig.click(CanvasRig::centre(5, 5));  // area: columns 0..9
    const std::vector<std::uint8_t> area = w.canvas->lockMaskPixels();
    ASSERT_EQ(area[4 * (40 * 5 + 9)], 1);
    w.rig.click(CanvasRig::centre(20, 5));  // opaque black in the mask: refused
    EXPECT_EQ(w.canvas->lockMaskPixels(), area);
    EXPECT_EQ(pixel(*w.canvas, 20, 5), kWhite) << "outside the kept area";
}

TEST(PigmoraTools, FillsCalledWithASeedOffTheCanvasSayItAndChangeNothing) {
    WalledCanvas w(R"("useThreshold": true)");
    ASSERT_TRUE(w.canvas && w.canvas->ready());
    const std::vector<std::uint8_t> pixels = w.canvas->pixels();
    const std::vector<std::uint8_t> lock = w.canvas->lockMaskPixels();
    struct Case {
        void (Pigmora::*fill)(std::int32_t, std::int32_t);
        int x, y;
        const char* line;
    };
    const Case cases[] = {
        {&Pigmora::FloodFill, -1, 0, "Pigmora: FloodFill seed (-1, 0) is outside the 40x20 canvas; nothing changed"},
        {&Pigmora::FloodFillWithTreshold, 40, 5,
         "Pigmora: FloodFillWithTreshold seed (40, 5) is outside the 40x20 canvas; nothing changed"},
        {&Pigmora::LockAreaFillMaskOnly, 3, 20,
         "Pigmora: LockAreaFillMaskOnly seed (3, 20) is outside the 40x20 canvas; nothing changed"},
        {&Pigmora::CreateAreaLockMask, 0, -7,
         "Pigmora: LockMaskFillWithThreshold seed (0, -7) is outside the 40x20 canvas; nothing changed"},
    };
    for (const Case& c : cases) {
        Capture log;
        (w.canvas->*c.fill)(c.x, c.y);
        EXPECT_EQ(log.messages(Level::Error), std::vector<std::string>{c.line});
    }
    EXPECT_EQ(w.canvas->pixels(), pixels);
    EXPECT_EQ(w.canvas->lockMaskPixels(), lock);
}

TEST(PigmoraTools, MaskFillsOnACanvasWithoutMaskSayItOnceAndChangeNothing) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("drawMode": "FloodFill", "useMaskLayerOnly": true)"});
    ASSERT_TRUE(p && p->ready());
    Capture log;
    rig.click(CanvasRig::centre(5, 5));
    rig.click(CanvasRig::centre(50, 50));
    EXPECT_EQ(
        log.messages(Level::Error),
        std::vector<std::string>{
            "Pigmora: FloodFillMaskOnly needs the mask layer, which canvas 'Canvas' does not have; nothing changed"});
    EXPECT_EQ(count_not(*p, kWhite), 0);
}

TEST(PigmoraTools, CompareThresholdUsesTheCanvasThreshold) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("paintThreshold": 10)"});
    ASSERT_NE(p, nullptr);
    struct Case {
        std::uint8_t a, b;
        bool near;
    };
    const Case cases[] = {{100, 110, true}, {110, 100, true}, {100, 111, false}, {0, 255, false}, {7, 7, true}};
    for (const Case& c : cases) EXPECT_EQ(p->CompareThreshold(c.a, c.b), c.near) << +c.a << " vs " << +c.b;
    p->paintThreshold = 255;
    EXPECT_TRUE(p->CompareThreshold(0, 255));
}

// The brush shape takes the app state's colour when it is read, not when it is stamped:
// choosing a colour after the brush keeps the old tint until the brush is read again.
TEST(PigmoraTools, BrushShapeIsTintedWhenReadAndReTintedOnlyByAnotherRead) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("drawMode": "CustomBrush", "useAdditiveColors": false, "brushSize": 2)",
                           .colors = "[[0.5, 0.25, 1, 1], [0, 1, 0, 1]]"});
    ASSERT_TRUE(p && p->ready());
    EXPECT_EQ(p->customBrushWidth(), 4);
    EXPECT_EQ(p->customBrushHeight(), 4);
    EXPECT_EQ(p->customBrushWidthHalf(), 2);
    EXPECT_EQ(p->texWidthMinusCustomBrushWidth(), 576);
    EXPECT_EQ(p->texHeightMinusCustomBrushHeight(), 777);
    const Color32 first{127, 63, 255, 255};
    EXPECT_EQ(
        Color32(p->customBrushBytes()[0], p->customBrushBytes()[1], p->customBrushBytes()[2], p->customBrushBytes()[3]),
        first);

    rig.click(CanvasRig::centre(100, 100));
    EXPECT_EQ(pixel(*p, 98, 98), first) << "corner at (x - 2, y - 2)";
    EXPECT_EQ(pixel(*p, 101, 101), first);
    EXPECT_EQ(pixel(*p, 102, 102), kWhite);

    GameManager::Instance()->colorIndex = 1;
    rig.click(CanvasRig::centre(200, 100));
    EXPECT_EQ(pixel(*p, 200, 100), first) << "still the colour of the read";

    ASSERT_TRUE(p->call("ReadCurrentCustomBrush"));
    rig.click(CanvasRig::centre(300, 100));
    EXPECT_EQ(pixel(*p, 300, 100), Color32(0, 255, 0, 255));

    // A shape stamp at the corner slides to column 0, row 1.
    rig.click(CanvasRig::centre(0, 0));
    EXPECT_EQ(pixel(*p, 0, 0), kWhite);
    EXPECT_EQ(pixel(*p, 0, 1), Color32(0, 255, 0, 255));
    EXPECT_EQ(pixel(*p, 3, 4), Color32(0, 255, 0, 255));
}

TEST(PigmoraTools, BadBrushChoiceIsLoggedAndKeepsTheBrush) {
    struct Case {
        const char* name;
        std::int32_t selected;
        std::int32_t colour;
        const char* line;
    };
    const Case cases[] = {
        {"IndexPastTheShapes", 3, 0, "Pigmora: selectedBrush 3 is outside the 1 brush shapes of 'Canvas'"},
        {"NegativeIndex", -1, 0, "Pigmora: selectedBrush -1 is outside the 1 brush shapes of 'Canvas'"},
        {"NoSuchColour", 0, 9, "Pigmora: no current colour to tint the brush shape with (colour index 9 of 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasRig rig;
        Pigmora* p = rig.open({});
        ASSERT_TRUE(p && p->ready());
        const std::vector<std::uint8_t> brush = p->customBrushBytes();
        p->selectedBrush = c.selected;
        GameManager::Instance()->colorIndex = c.colour;
        Capture log;
        p->ReadCurrentCustomBrush();
        EXPECT_EQ(log.messages(Level::Error), std::vector<std::string>{c.line});
        EXPECT_EQ(p->customBrushBytes(), brush);
    }
}

TEST(PigmoraTools, PatternIsReadAtSetUpAndTiledFromTheCanvasOrigin) {
    CanvasRig rig;
    rig.shelf.pictures["Patterns/grid"] = make_picture(4, 4, [](int x, int y) {
        return Color32{static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y), 77, 255};
    });
    Pigmora* p = rig.open({.pigmora = R"("drawMode": "Pattern", "useAdditiveColors": false, "brushSize": 3,
                                         "customPatterns": [null, "Patterns/grid"], "selectedPattern": 1)"});
    ASSERT_TRUE(p && p->ready());
    EXPECT_EQ(p->customPatternWidth(), 4);
    EXPECT_EQ(p->customPatternHeight(), 4);
    // Column by column: texel (1, 2) at 4 * (1 * 4 + 2).
    EXPECT_EQ(p->patternBrushBytes()[4 * (1 * 4 + 2)], 10);
    EXPECT_EQ(p->patternBrushBytes()[4 * (1 * 4 + 2) + 1], 20);

    rig.click(CanvasRig::centre(5, 9));
    EXPECT_EQ(pixel(*p, 5, 9), Color32(10, 10, 77, 255)) << "texel (1, 1)";
    EXPECT_EQ(pixel(*p, 4, 8), Color32(0, 0, 77, 255)) << "texel (0, 0)";
    EXPECT_EQ(pixel(*p, 7, 10), Color32(30, 20, 77, 255)) << "texel (3, 2)";
}

TEST(PigmoraTools, MissingPatternIsLoggedWithTheObjectName) {
    struct Case {
        const char* settings;
        bool logged_at_set_up;
    };
    const Case cases[] = {
        {R"("customPatterns": [null])", true},  // an entry, but no picture
        {R"("customPatterns": [])", false},     // none: set-up does not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        CanvasRig rig;
        Capture log;
        Pigmora* p = rig.open({.pigmora = std::string(c.settings) + R"(, "drawMode": "Pattern", "brushSize": 3)"});
        ASSERT_TRUE(p && p->ready());
        const std::vector<std::string> line{"Problem: No custom patterns assigned on Canvas"};
        EXPECT_EQ(log.messages(Level::Error), c.logged_at_set_up ? line : std::vector<std::string>{});
        log.clear();
        p->selectedPattern = 4;
        p->ReadCurrentCustomPattern();
        EXPECT_EQ(log.messages(Level::Error), line);
        rig.click(CanvasRig::centre(50, 50));
        EXPECT_EQ(count_not(*p, kWhite), 0) << "no pattern: the stamp paints nothing";
    }
}

TEST(PigmoraTools, DirectPointWritesOverwriteAndStayInside) {
    CanvasRig rig;
    Pigmora* p = rig.open({});
    ASSERT_TRUE(p && p->ready());
    p->paintColor = {1, 2, 3, 4};
    p->DrawPoint(3, 2);
    p->DrawPoint(4 * (580 * 780 + 579));
    p->DrawPoint(580, 0);  // would land on the next row
    p->DrawPoint(-4);
    p->DrawPoint(1811920);
    EXPECT_EQ(pixel(*p, 3, 2), Color32(1, 2, 3, 4));
    EXPECT_EQ(pixel(*p, 579, 780), Color32(1, 2, 3, 4));
    EXPECT_EQ(count_not(*p, kWhite), 2);
}

}  // namespace
}  // namespace chromble::test
