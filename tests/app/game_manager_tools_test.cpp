/*
 * Checks what the tool calls on GameManager do to the canvas it points at: the paint colour, the
 * brush shape and the brush size. Colour and shape numbers count from one and are turned into
 * indexes from zero, and numbers outside the lists must leave the earlier choice in place. Each
 * test fills the colour table or brush list itself, makes the call and reads the canvas fields
 * directly.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/game_manager.h"
#include "canvas/pigmora.h"
#include "engine/core/world.h"
#include "engine/render/texture2d.h"

using chromble::DrawMode;
using chromble::GameManager;
using chromble::Pigmora;
using engine::Color;
using engine::Color32;

namespace {

// The app state with a canvas registered the way the canvas registers itself. The canvas
// object stays inactive: its fields and read operations work, its set-up never runs.
class ToolOperations : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetStatics();
        world = std::make_unique<engine::World>();
        app = &world->create_object("GameManager").add_component<GameManager>();
        engine::Object* holder = &world->create_object("Canvas");
        // Switched off before the canvas component is added, since adding it to an active object
        // would start its set-up.
        holder->set_active(false);
        canvas = &holder->add_component<Pigmora>();
        app->pigmora = canvas;
    }
    void TearDown() override {
        world.reset();
        GameManager::ResetStatics();
    }
    std::unique_ptr<engine::World> world;
    GameManager* app = nullptr;
    Pigmora* canvas = nullptr;
};

TEST_F(ToolOperations, ColourNumbersBecomeRoundedPaintColours) {
    struct Case {
        Color entry;
        Color32 paint;
    };
    const Case cases[] = {
        {{0.3f, 0.5f, 0.7f, 1.0f}, {76, 128, 178, 255}},  // 76.5 and 178.5 go down to even, 127.5 up
        {{1.2f, -0.1f, 0.15f, 1.0f}, {255, 0, 38, 255}},  // clamped first
        {{0.1f, 0.9f, 0.0f, 0.5f}, {26, 230, 0, 128}},    // 25.5 up to 26, 229.5 up to 230
        {{0.0f, 1.0f, 0.002f, 0.0f}, {0, 255, 1, 0}},
    };
    for (const Case& c : cases) {
        // The case goes in second place behind black, and number 2 must pick index 1; an index off
        // by one would paint black or miss the table. In the last case 0.002 * 255 is 0.51, which
        // rounds up to 1.
        app->colors = {{0, 0, 0, 1}, c.entry};
        app->SetBrushColor(2);
        EXPECT_EQ(app->colorIndex, 1);
        EXPECT_EQ(canvas->paintColor, c.paint) << c.entry.r << " " << c.entry.g << " " << c.entry.b;
    }
}

TEST_F(ToolOperations, ColourNumbersOutsideTheTableChangeNothing) {
    app->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    app->SetBrushColor(3);
    // The number has to be checked before one is taken off it: INT_MIN - 1 overflows. 0 and 4 are
    // the nearest misses on either side of a table of three.
    for (std::int32_t index : {0, -1, 4, INT_MIN, INT_MAX}) {
        app->SetBrushColor(index);
        EXPECT_EQ(app->colorIndex, 2) << index;
        EXPECT_EQ(canvas->paintColor, (Color32{0, 0, 255, 255})) << index;
    }
}

TEST_F(ToolOperations, AColourKeepsTheDrawMode) {
    app->colors = {{1, 0, 0, 1}};
    canvas->drawMode = DrawMode::FloodFill;
    app->SetBrushColor(1);
    EXPECT_EQ(canvas->drawMode, DrawMode::FloodFill);
}

// With no canvas, all three calls must return without touching one, and number 2 is still stored
// as index 1.
TEST_F(ToolOperations, WithoutACanvasTheColourNumberIsStillKept) {
    app->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    app->pigmora = nullptr;
    app->SetBrushColor(2);
    app->ChangeDrawMode(1);
    app->SetBrushSize(9);
    EXPECT_EQ(app->colorIndex, 1);
}

TEST_F(ToolOperations, ABrushNumberSelectsAndReadsThatShapeTintedByTheCurrentColour) {
    app->colors = {{0.5f, 0.25f, 1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        // Each shape is one pixel wider than the last, from 1 to 4, so the width read back tells
        // which one was chosen: number 3 is index 2, width 3.
        auto shape = engine::Texture2D::create(i + 1, 1);
        for (int x = 0; x <= i; ++x) shape->set_pixel32(x, 0, {255, 255, 255, 255});
        shape->apply();
        canvas->customBrushes.push_back(shape);
    }
    app->ChangeDrawMode(3);
    EXPECT_EQ(canvas->drawMode, DrawMode::CustomBrush);
    EXPECT_EQ(canvas->selectedBrush, 2);
    ASSERT_EQ(canvas->customBrushWidth(), 3);
    // The tint cuts the fraction off: 255 * 0.5 is 127.5 and gives 127, and 255 * 0.25 is 63.75
    // and gives 63. The paint colour rounds instead, so the same 0.5 would be 128 there.
    EXPECT_EQ(canvas->customBrushBytes()[0], 127);
    EXPECT_EQ(canvas->customBrushBytes()[1], 63);
    EXPECT_EQ(canvas->customBrushBytes()[2], 255);

    app->ChangeDrawMode(INT_MIN);  // names no shape: logged, the shape read before stays
    EXPECT_EQ(canvas->customBrushWidth(), 3);
}

// Zero and negative sizes are stored unchanged, so code that reads brushSize cannot count on a
// positive value.
TEST_F(ToolOperations, SizesAreTakenAsGiven) {
    for (std::int32_t size : {12, 0, -3, 400}) {
        app->SetBrushSize(size);
        EXPECT_EQ(canvas->brushSize, size);
    }
}

}  // namespace
