// The keyboard controls steer the canvas through its public fields and operations.

#include "canvas/canvas_key_controls.h"

#include <gtest/gtest.h>

#include "app/game_manager.h"
#include "tests/canvas/pigmora/canvas_rig.h"

namespace chromble {
namespace {

using engine::Color32;

// Brush size 4 and the three-entry colour table are the starting point for the numbers expected in
// the tests below.
test::CanvasScene scene_with_controls() {
    test::CanvasScene scene;
    scene.pigmora = "\"brushSize\": 4, \"customPatterns\": [\"Brushes/test\"]";
    // 0.5 * 255 = 127.5 rounds to the even 128; the last entry stands for the eraser.
    scene.colors = "[[1, 0, 0, 1], [0, 0.5, 1, 1], [0.2, 0.4, 0.6, 1]]";
    scene.extraObjects = R"(, { "name": "Controls", "components": [ { "type": "CanvasKeyControls", "canvas": "canvas" } ] })";
    return scene;
}

TEST(CanvasKeyControls, KeysSwitchTheDrawModeAndToggleTheFillSettings) {
    test::CanvasRig rig;
    Pigmora* canvas = rig.open(scene_with_controls());
    ASSERT_NE(canvas, nullptr);

    struct Case { char key; DrawMode mode; };
    // Default comes last, so it has to be reached from Pattern and cannot pass merely by being the
    // starting mode.
    for (Case c : {Case{'f', DrawMode::FloodFill}, Case{'s', DrawMode::CustomBrush}, Case{'p', DrawMode::Pattern},
                   Case{'b', DrawMode::Default}}) {
        rig.key(c.key);
        EXPECT_EQ(canvas->drawMode, c.mode) << "key " << c.key;
    }
    rig.key('t');
    rig.key('m');
    rig.key('l');
    EXPECT_TRUE(canvas->useThreshold);
    EXPECT_TRUE(canvas->useMaskLayerOnly);
    EXPECT_TRUE(canvas->useLockArea);
    // A second press turns the flag off again.
    rig.key('t');
    EXPECT_FALSE(canvas->useThreshold);

    rig.key('k');
    EXPECT_EQ(canvas->brushSize, 6);
    // Even at one per press, ten presses from 6 would end at -4, so the size has to stop at its
    // minimum.
    for (int i = 0; i < 10; ++i) rig.key('j');
    EXPECT_EQ(canvas->brushSize, canvas->brushSizeMin);
}

TEST(CanvasKeyControls, ColoursComeFromTheTableRoundedAndTheEraserIsAskedByNumber) {
    test::CanvasRig rig;
    Pigmora* canvas = rig.open(scene_with_controls());
    ASSERT_NE(canvas, nullptr);
    GameManager* state = GameManager::Instance();
    ASSERT_NE(state, nullptr);

    rig.key('c');
    EXPECT_EQ(state->colorIndex, 1);
    EXPECT_EQ(canvas->paintColor, (Color32{0, 128, 255, 255}));
    // From entry 1 these two presses go to entry 2 and then back to 0.
    rig.key('c');
    rig.key('c');  // a table shorter than the palette wraps within itself
    EXPECT_EQ(state->colorIndex, 0);
    EXPECT_EQ(canvas->paintColor, (Color32{255, 0, 0, 255}));

    // Colour number 31 is missing from this short table: logged, nothing changes.
    rig.key('e');
    EXPECT_EQ(state->colorIndex, 0);
    EXPECT_EQ(canvas->paintColor, (Color32{255, 0, 0, 255}));
}

// The keys choose colours through the app state's one colour operation, as the palette does:
// the shape in use takes the new colour at once.
TEST(CanvasKeyControls, TheNextColourReTintsTheShapeInUse) {
    test::CanvasRig rig;
    Pigmora* canvas = rig.open(scene_with_controls());
    ASSERT_NE(canvas, nullptr);

    rig.key('s');
    ASSERT_FALSE(canvas->customBrushBytes().empty());
    EXPECT_EQ(canvas->customBrushBytes()[0], 255);  // white shape under red
    rig.key('c');
    EXPECT_EQ(canvas->customBrushBytes()[0], 0);
    EXPECT_EQ(canvas->customBrushBytes()[1], 127);  // 1.0 * (0.5 * 255) truncated
    rig.key('s');
    EXPECT_EQ(canvas->customBrushBytes()[0], 0) << "the next shape keeps the colour";
    EXPECT_EQ(canvas->customBrushBytes()[1], 127);
}

}  // namespace
}  // namespace chromble
