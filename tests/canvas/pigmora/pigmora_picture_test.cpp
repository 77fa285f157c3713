// Whole-picture operations as controls call them: clearing and undoing it, reading the
// picture back, the screenshot, and the setters called by name.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/canvas/pigmora/canvas_rig.h"

namespace chromble::test {
namespace {

using engine::Color32;
using engine::log::Capture;
using engine::log::Level;

const Color32 kWhite{255, 255, 255, 255};

// Compares the canvas's own buffer with the bytes of its texture, which tells whether painting has
// reached the texture. The length comes from pixels(), so extra bytes in the texture would go
// unnoticed.
bool uploaded(const Pigmora& p) {
    return std::equal(p.pixels().begin(), p.pixels().end(), p.tex()->raw_data().begin());
}

// The same clear and undo key are run with undo on and off; with it off the key must leave the
// cleared page as it is.
TEST(PigmoraPicture, ClearThenUndoBringsThePaintingBack) {
    struct Case {
        bool undo;
        bool painting_back;
    };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undo ? "undo on" : "undo off");
        CanvasRig rig;
        Pigmora* p =
            rig.open({.pigmora = std::string(R"("brushSize": 5, "clearColor": [255, 255, 255, 255], "undoEnabled": )") +
                                 (c.undo ? "true" : "false")});
        ASSERT_TRUE(p && p->ready());
        rig.click(CanvasRig::centre(100, 100));
        const std::vector<std::uint8_t> painting = p->pixels();
        ASSERT_NE(count_not(*p, kWhite), 0);

        // No frame runs between this call and the upload check, so the clear itself has to update
        // the texture.
        ASSERT_TRUE(p->call("ClearImage"));
        // The clear colour is 255 in all four channels, so a cleared page is a buffer made up of
        // 255 bytes alone.
        EXPECT_EQ(std::count(p->pixels().begin(), p->pixels().end(), 255), static_cast<long>(p->pixels().size()));
        EXPECT_TRUE(uploaded(*p)) << "a clear uploads at once";

        rig.key('u');
        EXPECT_EQ(p->pixels() == painting, c.painting_back);
        EXPECT_TRUE(uploaded(*p));
    }
}

// With undoSteps above 1: strokes, a clear and a fill are steps back one by one, redone in
// order until the child paints again; a tap that changes nothing is no step.
TEST(PigmoraPicture, UndoHistoryStepsBackAndRedoesUntilTheChildPaintsAgain) {
    // Each entry of states is the page after one real step: 0 the start, 1 the click, 2 the
    // stroke, 3 the clear and 4 the fill.
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("brushSize": 5, "undoEnabled": true, "undoSteps": 30, "useAdditiveColors": false)"});
    ASSERT_TRUE(p && p->ready());
    std::vector<std::vector<std::uint8_t>> states{p->pixels()};
    rig.click(CanvasRig::centre(100, 100));
    states.push_back(p->pixels());
    rig.mouse_down(CanvasRig::centre(200, 200));
    rig.mouse_move(CanvasRig::centre(300, 260));
    rig.mouse_up();
    states.push_back(p->pixels());
    // Nothing is pushed to states here. If this click were kept as a step, the undo after the one
    // that takes back the clear would still show state 2 where the loop expects state 1.
    rig.click(CanvasRig::centre(300, 260));  // over red with red: nothing changes
    ASSERT_TRUE(p->call("ClearImage"));
    states.push_back(p->pixels());
    p->paintColor = {0, 0, 255, 255};
    p->SetDrawModeFill();
    rig.click(CanvasRig::centre(10, 10));
    states.push_back(p->pixels());
    // The page was uniform after the clear, so the fill from (10, 10) has to reach every pixel.
    ASSERT_EQ(count_not(*p, {0, 0, 255, 255}), 0);

    // The decrement sits in the test, so with five states i runs 3, 2, 1, 0: four undos, the last
    // one landing on the starting page.
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(p->call("DoUndo"));
        ASSERT_EQ(p->pixels(), states[i]) << "undo to state " << i;
        ASSERT_TRUE(uploaded(*p));
    }
    rig.key('u');
    EXPECT_EQ(p->pixels(), states[0]) << "nothing further back";

    // Only two of the four undone steps are redone, which leaves the clear and the fill still
    // waiting when the child paints again.
    ASSERT_TRUE(p->call("DoRedo"));
    EXPECT_EQ(p->pixels(), states[1]);
    ASSERT_TRUE(p->call("DoRedo"));
    EXPECT_EQ(p->pixels(), states[2]);
    EXPECT_TRUE(uploaded(*p));

    // The fill mode is still on from above. Back in brush mode, the click adds a small blue dot to
    // state 2 and so makes a new step.
    p->SetDrawModeBrush();
    rig.click(CanvasRig::centre(400, 400));
    const std::vector<std::uint8_t> painted_again = p->pixels();
    // The call returns true although there is nothing left to redo, so the picture has to be
    // compared to see that it did nothing.
    ASSERT_TRUE(p->call("DoRedo"));
    EXPECT_EQ(p->pixels(), painted_again) << "painting drops the steps to redo";
    ASSERT_TRUE(p->call("DoUndo"));
    EXPECT_EQ(p->pixels(), states[2]);
}

// The undo copy is brought up to date only where the picture changed since it was taken: at
// every press it must still be the whole picture as it was, whatever wrote to it and wherever.
TEST(PigmoraPicture, EachPressKeepsTheWholePictureAsItWasBeforeIt) {
    // Both ways of keeping undo are covered: the single copy with 1, the history with 30. The
    // field is set after the scene is open, which is before the first press.
    for (const int steps : {1, 30}) {
        SCOPED_TRACE("undoSteps " + std::to_string(steps));
        CanvasRig rig;
        Pigmora* p = rig.open({.pigmora = R"("brushSize": 4, "undoEnabled": true, "useAdditiveColors": false)"});
        ASSERT_TRUE(p && p->ready());
        p->undoSteps = steps;
        std::vector<std::vector<std::uint8_t>> before;
        // Saves the page, presses, and compares the undo copy while the button is still down,
        // before the move paints more. An ASSERT that fails in here leaves only the lambda, and
        // the rest of the test goes on.
        const auto press_stroke = [&](engine::Vec2 from, engine::Vec2 to) {
            before.push_back(p->pixels());
            rig.mouse_down(CanvasRig::centre(from.x, from.y));
            ASSERT_EQ(p->undoPixels(), before.back());
            rig.mouse_move(CanvasRig::centre(to.x, to.y));
            rig.mouse_up();
        };
        press_stroke({20, 20}, {60, 40});
        press_stroke({500, 700}, {540, 760});  // far from the first
        // These writes come from direct calls and not from a press, so nothing is pushed to
        // before. The next press_stroke saves the page with them in it and expects the undo copy
        // to have caught up.
        p->DrawPoint(300, 10);  // a write that names no area
        p->paintColor = {0, 200, 0, 255};
        p->FloodFill(2, 770);
        p->textureNeedsUpdate = true;
        rig.step(1);
        press_stroke({250, 400}, {260, 420});
        p->SetDrawModeFill();
        p->paintColor = {0, 0, 200, 255};
        press_stroke({100, 300}, {100, 300});
        press_stroke({100, 300}, {100, 300});  // the same again: the last press painted all of it
        ASSERT_TRUE(p->call("DoUndo"));
        // Only the single copy is compared. The last press changed nothing and so is no step in a
        // history, where the undo takes back the fill before it and lands on an earlier page than
        // before.back().
        if (steps == 1) {
            EXPECT_EQ(p->pixels(), before.back());
        }
    }
}

// Thirty steps of strokes and whole-area fills on the app's canvas size all stay within the
// history's byte limit, and all thirty come back.
TEST(PigmoraPicture, ThirtyStepsOfStrokesAndFillsAllStay) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("brushSize": 12, "undoEnabled": true, "undoSteps": 30, "useAdditiveColors": false)"});
    ASSERT_TRUE(p && p->ready());
    // Pins the canvas width, since the byte limit checked below says something only for a canvas
    // of the app's size.
    ASSERT_EQ(p->texWidth(), 580);
    const std::vector<std::uint8_t> start = p->pixels();
    for (int i = 0; i < 30; ++i) {
        // Every step gets its own colour, so each one really changes the page. Both varying
        // channels stay in byte range: at i = 29 they are 40 + 203 = 243 and 200 - 145 = 55.
        p->paintColor = {static_cast<std::uint8_t>(40 + 7 * i), static_cast<std::uint8_t>(200 - 5 * i), 90, 255};
        if (i % 2) {
            p->SetDrawModeFill();
            rig.click(CanvasRig::centre(5, 5));
        } else {
            p->SetDrawModeBrush();
            // The strokes stay on the canvas for every even i: at i = 28 they run through x = 470,
            // 520 and 220, below the width of 580.
            rig.mouse_down(CanvasRig::centre(50 + 15 * i, 100));
            rig.mouse_move(CanvasRig::centre(100 + 15 * i, 600));
            rig.mouse_move(CanvasRig::centre(500 - 10 * i, 700));
            rig.mouse_up();
        }
    }
    ASSERT_TRUE(p->call("DoUndo"));  // the last step is recorded when the next press, or the undo, comes
    // One step has been undone by now, so the sum is 29 + 1. A step dropped to save bytes would
    // make it fall short of 30.
    EXPECT_EQ(p->undoHistory().undo_count() + p->undoHistory().redo_count(), 30u);
    EXPECT_LE(p->undoHistory().stored_bytes(), Pigmora::kUndoHistoryBytes);
    // Together with the undo above these 29 make thirty, back to the page before the first stroke.
    for (int i = 1; i < 30; ++i) ASSERT_TRUE(p->call("DoUndo"));
    EXPECT_EQ(p->pixels(), start);
}

// The scene names no main texture, so there is no picture to restore: the request must give
// exactly one warning and leave the painting as it is.
TEST(PigmoraPicture, ClearWritesClearColourAndWithImageNeedsAClearingPicture) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("clearColor": [10, 20, 30, 40])"});
    ASSERT_TRUE(p && p->ready());
    EXPECT_EQ(count_not(*p, {10, 20, 30, 40}), 0) << "set-up clears to clearColor";
    rig.click(CanvasRig::centre(5, 5));
    const std::vector<std::uint8_t> painted = p->pixels();
    Capture log;
    ASSERT_TRUE(p->call("ClearImageWithImage"));
    EXPECT_EQ(log.messages(Level::Warning),
              std::vector<std::string>{"Pigmora: canvas 'Canvas' has no clearing picture to restore"});
    EXPECT_EQ(p->pixels(), painted);
}

// The two dots sit in opposite corners, (0, 0) and (579, 780), so a copy with its rows flipped,
// shifted or cut short would not match.
TEST(PigmoraPicture, ReadBackAtScaleOneIsAnIndependentCopyOfTheBuffer) {
    CanvasRig rig;
    Pigmora* p = rig.open({.pigmora = R"("brushSize": 4)"});
    ASSERT_TRUE(p && p->ready());
    p->paintColor = {0, 128, 0, 255};
    rig.click(CanvasRig::centre(0, 0));
    rig.click(CanvasRig::centre(579, 780));
    engine::AssetPtr<engine::Texture2D> copy = p->GetCanvasAsTexture();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 580);
    EXPECT_EQ(copy->height(), 781);
    EXPECT_EQ(copy->format(), engine::TextureFormat::RGBA32);
    // With both end iterators given, std::equal also fails when the lengths differ, which
    // uploaded() does not check.
    ASSERT_TRUE(std::equal(p->pixels().begin(), p->pixels().end(), copy->raw_data().begin(), copy->raw_data().end()));
    EXPECT_EQ(copy->get_pixel32(0, 0), Color32(p->pixels()[0], p->pixels()[1], p->pixels()[2], p->pixels()[3]));
    EXPECT_NE(copy, p->tex());

    rig.click(CanvasRig::centre(300, 300));
    EXPECT_EQ(copy->get_pixel32(300, 300), kWhite) << "later painting leaves the copy alone";
}

// Other scalers give a texture of the read-back size holding the picture resampled by the
// texel under each target texel's centre.
TEST(PigmoraPicture, ReadBackAtOtherScalesHoldsThePictureScaledToFit) {
    // The read-back size is the canvas size divided by the scaler: 40 x 30 at 2 gives 20 x 15, and
    // 264 x 390 at 0.5 gives 528 x 780.
    struct Case {
        const char* name;
        float scaler;
        int canvas_w, canvas_h;  // set by the clearing picture (scaler 2) or by the scaler
        int out_w, out_h;
    };
    const Case cases[] = {{"Half", 2.0f, 40, 30, 20, 15}, {"Double", 0.5f, 264, 390, 528, 780}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasRig rig;
        // Blocks of 2 x 2 pixels, each block its own colour.
        auto block = [](int x, int y) {
            // Integer division gives the four pixels of a block one colour: (6, 4) and (7, 5) are
            // both {3, 2, 99, 255}. Target texel (3, 2) at half size must hold that colour,
            // whichever pixel of the block is sampled.
            return Color32{static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y / 2), 99, 255};
        };
        CanvasScene scene{.pigmora = "\"resolutionScaler\": " + std::to_string(c.scaler)};
        if (c.scaler > 1.0f) {
            rig.shelf.pictures["Papers/blocks"] = make_picture(c.canvas_w, c.canvas_h, block);
            // Assigning renderer replaces its default text as a whole, so the shader and material
            // name have to be repeated beside the texture.
            scene.renderer = R"("shader": "Canvas", "materialName": "CanvasMaskLayer", "mainTexture": "Papers/blocks")";
        }
        Pigmora* p = rig.open(scene);
        ASSERT_TRUE(p && p->ready());
        ASSERT_EQ(p->texWidth(), c.canvas_w);
        ASSERT_EQ(p->texHeight(), c.canvas_h);
        // This canvas has no clearing picture and would be one flat colour, which any mapping of
        // pixels would reproduce. A single dot in a colour of its own makes a wrong mapping show.
        if (c.scaler < 1.0f) {
            p->useAdditiveColors = false;
            p->brushSize = 1;
            p->paintColor = {7, 8, 9, 255};
            rig.click(CanvasRig::centre(100, 200));
        }
        engine::AssetPtr<engine::Texture2D> out = p->GetCanvasAsTexture();
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(out->width(), c.out_w);
        ASSERT_EQ(out->height(), c.out_h);
        if (c.scaler > 1.0f) {
            for (int y = 0; y < c.out_h; ++y)
                for (int x = 0; x < c.out_w; ++x)
                    ASSERT_EQ(out->get_pixel32(x, y),
                              Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 99, 255))
                        << x << ", " << y;
        } else {
            // Each canvas pixel became a 2 x 2 block.
            for (int y = 0; y < c.out_h; ++y)
                for (int x = 0; x < c.out_w; ++x)
                    ASSERT_EQ(out->get_pixel32(x, y), pixel(*p, x / 2, y / 2)) << x << ", " << y;
            // Undoing the doubling, 201 / 2 = 100 and 401 / 2 = 200, the pixel clicked above. This
            // makes sure that the dot was painted at all, which the comparison with the canvas
            // alone would not tell.
            EXPECT_EQ(out->get_pixel32(201, 401), Color32(7, 8, 9, 255));
        }
    }
}

// The shot has the canvas's size, 580 x 781, but reads the screen from (0, 0). A screen 600 high
// cannot supply the upper rows, which costs one warning; 1280 x 800 covers the whole area and must
// give none.
TEST(PigmoraPicture, ScreenshotReadsTheScreenFromItsCornerAsARGB) {
    struct Case {
        int screen_w, screen_h;
        bool cut;  // the screen is lower than the canvas
    };
    const Case cases[] = {{800, 600, true}, {1280, 800, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen_w << "x" << c.screen_h);
        CanvasRig rig(c.screen_w, c.screen_h);
        Pigmora* p = rig.open({.pigmora = R"("brushSize": 30)"});
        ASSERT_TRUE(p && p->ready());
        rig.step();
        rig.click(CanvasRig::centre(100, 100));  // drawn by the end of the frame
        const engine::Camera* camera = rig.canvas_camera();
        // Taken from the camera's viewport because its left edge depends on the screen size. The
        // other column sampled below, x = 5, lies near the screen's own edge.
        const int inside_x = static_cast<int>(camera->pixel_rect().x) + 50;
        Capture log;
        engine::AssetPtr<engine::Texture2D> shot = p->GetScreenshot();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->format(), engine::TextureFormat::ARGB32);
        EXPECT_EQ(shot->width(), 580);
        EXPECT_EQ(shot->height(), 781);
        for (int x : {5, inside_x})
            for (int y : {5, 100, 500}) EXPECT_EQ(shot->get_pixel32(x, y), rig.frame().pixel(x, y)) << x << ", " << y;
        EXPECT_EQ(log.messages(Level::Warning).size(), c.cut ? 1u : 0u);
        if (c.cut) {
            // Row 700 is above a screen of 600 rows, so the texel stays fully transparent black.
            EXPECT_EQ(shot->get_pixel32(10, 700), Color32(0, 0, 0, 0)) << "beyond the screen";
        }
    }
}

TEST(PigmoraPicture, SettersCalledByName) {
    CanvasRig rig;
    Pigmora* p = rig.open({});
    ASSERT_TRUE(p && p->ready());
    struct SizeCase {
        std::int32_t size;
        const char* line;
    };
    // The setter stores what it is given, even 0, 500 or -3, and logs the number. The limits are
    // kept by the size steps tested further down, not here.
    for (const SizeCase& c : {SizeCase{0, "0"}, SizeCase{500, "500"}, SizeCase{-3, "-3"}}) {
        Capture log;
        ASSERT_TRUE(p->call("SetBrushSize", engine::MethodArg(c.size)));
        EXPECT_EQ(p->brushSize, c.size);
        EXPECT_EQ(log.messages(Level::Info), std::vector<std::string>{c.line});
    }
    struct ModeCase {
        const char* method;
        DrawMode mode;
    };
    // Each mode differs from the one before it, so from the second case on a setter that did
    // nothing would fail. That matters most for Default, which comes last.
    const ModeCase modes[] = {{"SetDrawModeFill", DrawMode::FloodFill},
                              {"SetDrawModeShapes", DrawMode::CustomBrush},
                              {"SetDrawModePattern", DrawMode::Pattern},
                              {"SetDrawModeBrush", DrawMode::Default}};
    for (const ModeCase& c : modes) {
        ASSERT_TRUE(p->call(c.method)) << c.method;
        EXPECT_EQ(p->drawMode, c.mode) << c.method;
    }
    // The size steps of the controls stay within brushSizeMin..brushSizeMax (1..64).
    p->brushSize = 63;
    ASSERT_TRUE(p->call("LargerBrush"));
    EXPECT_EQ(p->brushSize, 64);
    p->brushSize = 2;
    ASSERT_TRUE(p->call("SmallerBrush"));
    EXPECT_EQ(p->brushSize, 1);
    // The rig has one brush shape and no pattern: the shape's mode comes on, the pattern's not.
    ASSERT_TRUE(p->call("NextBrushShape"));
    EXPECT_EQ(p->drawMode, DrawMode::CustomBrush);
    EXPECT_EQ(p->selectedBrush, 0);
    // The mode is still CustomBrush from the call before, which shows that the request was turned
    // down and did not fall back to another mode.
    ASSERT_TRUE(p->call("NextPattern"));
    EXPECT_EQ(p->drawMode, DrawMode::CustomBrush);
    EXPECT_TRUE(p->call("DoRedo"));

    // These methods can be called by name but must not touch the painting, so the whole buffer is
    // compared before and after.
    const std::vector<std::uint8_t> before = p->pixels();
    EXPECT_TRUE(p->call("HideUI"));
    EXPECT_TRUE(p->call("ShowUI"));
    EXPECT_TRUE(p->call("ChangeNailTexture"));
    EXPECT_EQ(p->pixels(), before);
}

}  // namespace
}  // namespace chromble::test
