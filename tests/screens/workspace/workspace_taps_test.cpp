// What a child's taps do on the workspace and on the way to it, tapped by object path: the
// page always answers, a pop-up gives way to a tap outside it, stickers go back with undo, and a
// double tap acts once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/input/input.h"
#include "engine/io/png.h"

#include "engine/render/mesh_collider.h"
#include "tests/screens/workspace/workspace_rig.h"
#include "ui/button.h"
#include "ui/texture_widget.h"

namespace chromble::test {
namespace {

using S = GameState;

// Canvas pixels of the elephant (picture 1 of category 1): its body and its ear.
const engine::Color32 white{255, 255, 255, 255};

int count_of(const std::vector<std::string>& clips, const std::string& clip) {
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

bool any_open(Coloring& panel) {
    return std::any_of(panel.popUpWindows.begin(), panel.popUpWindows.end(),
                       [](const engine::Ref<engine::Object>& p) { return p && p->active_self(); });
}

// Every pop-up closes at a tap outside it, and that tap does nothing else: not the button it
// lands on, not the page.
TEST(WorkspaceTaps, ATapOutsideAnOpenPopUpClosesItAndDoesNothingElse) {
    for (const char* opener : {"Tools/colors", "Tools/brush", "Tools/patterns", "Tools/size", "Tools/trash",
                               "Buttons/backgrounds", "Buttons/papers", "Buttons/stickers"}) {
        WorkspaceRig app;
        const engine::Vec2 roundBrush = app.where("Tools/round");
        ASSERT_TRUE(app.press(opener)) << opener;
        ASSERT_TRUE(any_open(app.panel())) << opener;
        app.wait(0.4f);
        app.tap(roundBrush);  // a tool button beside the pop-up
        EXPECT_FALSE(any_open(app.panel())) << opener;
        EXPECT_EQ(app.canvas().drawMode, DrawMode::FloodFill) << opener << ": the tap chose no tool";
        EXPECT_TRUE(app.canvas().object().get_component<engine::MeshCollider>()->enabled()) << opener;
        app.tap(app.over_pixel(bodyX, bodyY));
        EXPECT_GT(app.painted(), 0) << opener << ": the page takes the next tap";
    }
}

TEST(WorkspaceTaps, ChoosingASizeClosesItsPopUpAndThePagePaints) {
    WorkspaceRig app;
    ASSERT_TRUE(app.press("Tools/size"));
    ASSERT_TRUE(app.press("size/Grid/24"));
    EXPECT_EQ(app.canvas().brushSize, 24);
    EXPECT_FALSE(any_open(app.panel()));
    app.tap(app.over_pixel(bodyX, bodyY));
    EXPECT_GT(app.painted(), 0);
}

// Undo goes back through fills and stickers in the order the child made them.
TEST(WorkspaceTaps, UndoTakesBackStickersAndPaintInTheOrderTheyCame) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));  // 1: a fill
    ASSERT_TRUE(app.press("Buttons/stickers"));
    ASSERT_TRUE(app.press("stickers/Grid/03"));  // 2: a sticker
    engine::Object* layer = app.panel().stickersPanel.get();
    engine::Object* sticker = layer->child(layer->child_count() - 1);
    app.wait(0.4f);
    const engine::Vec3 placed = sticker->position();
    const engine::Vec2 on = app.screen_point_of(*sticker);
    app.drag(on, {on.x + 60.0f, on.y + 40.0f});  // 3: moved
    ASSERT_NE(sticker->position(), placed);
    app.tap(app.over_pixel(earX, earY));  // 4: a fill
    ASSERT_NE(app.pixel(earX, earY), white);

    const engine::Vec2 undo = app.where("Tools/undo");
    auto undo_once = [&] {
        app.wait(0.4f);
        app.tap(undo);
    };
    undo_once();
    EXPECT_EQ(app.pixel(earX, earY), white);
    EXPECT_NE(sticker->position(), placed);
    undo_once();
    EXPECT_EQ(sticker->position(), placed);
    EXPECT_TRUE(sticker->active_self());
    undo_once();
    EXPECT_FALSE(sticker->active_self());
    EXPECT_NE(app.pixel(bodyX, bodyY), white);
    undo_once();
    EXPECT_EQ(app.painted(), 0);
}

// Let go off the page, a sticker shrinks away; undo brings it back where it was.
TEST(WorkspaceTaps, AStickerDraggedOffThePageGoesAndUndoBringsItBack) {
    WorkspaceRig app;
    ASSERT_TRUE(app.press("Buttons/stickers"));
    ASSERT_TRUE(app.press("stickers/Grid/07"));
    engine::Object* layer = app.panel().stickersPanel.get();
    engine::Object* sticker = layer->child(layer->child_count() - 1);
    app.wait(0.4f);
    const engine::Vec3 placed = sticker->position();
    const engine::Vec2 on = app.screen_point_of(*sticker);
    const engine::Vec2 sky{on.x + 520.0f, on.y};  // right of the page, below the settings
    app.drag(on, sky);
    EXPECT_TRUE(sticker->active_self()) << "it shrinks away first";
    app.wait(0.3f);
    EXPECT_FALSE(sticker->active_self());
    EXPECT_EQ(app.painted(), 0);
    ASSERT_TRUE(app.press("Tools/undo"));
    EXPECT_TRUE(sticker->active_self());
    EXPECT_EQ(sticker->position(), placed);
    app.wait(0.4f);  // it pops back in
    EXPECT_EQ(sticker->local_scale(), (engine::Vec3{1, 1, 1}));
}

TEST(WorkspaceTaps, UndoAndRedoLookDisabledWithNothingToTakeBackOrAgain) {
    WorkspaceRig app;
    auto button = [&](const char* name) {
        return app.world().find_object(std::string("UI/Camera/ColoringScene/Content/Tools/") + name)
            ->get_component<ui::Button>();
    };
    ASSERT_NE(button("undo"), nullptr);
    EXPECT_TRUE(button("undo")->disabled);
    EXPECT_TRUE(button("redo")->disabled);
    app.tap(app.over_pixel(bodyX, bodyY));
    app.step();
    EXPECT_FALSE(button("undo")->disabled);
    EXPECT_TRUE(button("redo")->disabled);
    ASSERT_TRUE(app.press("Tools/undo"));
    EXPECT_TRUE(button("undo")->disabled);
    EXPECT_FALSE(button("redo")->disabled);
}

// A double tap on next opens the final screen and takes no photo: the camera is elsewhere.
TEST(WorkspaceTaps, ADoubleTapOnNextOpensTheFinalScreenAndTakesNoPhoto) {
    WorkspaceRig app;
    const engine::Vec2 next = app.where("Buttons/next");
    app.tap(next);
    app.step(4);
    app.tap(next);
    app.wait(0.5f);
    EXPECT_TRUE(app.gm().isFinalScreen);
    EXPECT_EQ(count_of(app.sounds(), "Sounds/shutter"), 0);
    const engine::Vec2 camera = app.where("FinalButtons/camera");
    EXPECT_GT(std::hypot(camera.x - next.x, camera.y - next.y), 150.0f);
    // A tap later is a tap of its own.
    ASSERT_TRUE(app.press("FinalButtons/camera"));
    EXPECT_EQ(count_of(app.sounds(), "Sounds/shutter"), 1);
}

// A double tap on a category opens its pictures, not the picture that comes under the finger;
// a double tap on a picture opens it on a clean page.
TEST(WorkspaceTaps, ADoubleTapOnACardOpensThatCardOnly) {
    AppRig app;
    ASSERT_TRUE(app.press("MainMenu/Content/Play"));
    app.step(30);
    ASSERT_TRUE(app.press("SelectionScene/Content/Coloring"));
    app.step(30);
    const engine::Vec2 category = app.where("CategorySelection/Content/Items/01");
    ASSERT_GE(category.x, 0.0f);
    app.tap(category.x, category.y);
    app.step(2);
    app.tap(category.x, category.y);
    app.step(30);
    EXPECT_EQ(app.stack().back(), S::ImageSelection);

    const engine::Vec2 picture = app.where("ImageSelection/Content/Animals/01");
    ASSERT_GE(picture.x, 0.0f);
    app.tap(picture.x, picture.y);
    app.step(2);
    app.tap(picture.x, picture.y);
    app.step(30);
    ASSERT_EQ(app.stack().back(), S::ColoringScene);
    auto* workspace = app.panel<Coloring>(S::ColoringScene);
    ASSERT_NE(workspace, nullptr);
    Pigmora* canvas = workspace->pigmora->get_component<Pigmora>();
    EXPECT_EQ(canvas->undoHistory().recorded(), 0u) << "the second tap filled the page";
}

// Draw mode opens with the round brush: a first drag draws a line instead of flooding the paper.
TEST(WorkspaceTaps, DrawModeOpensWithTheRoundBrushMarked) {
    WorkspaceRig app(GameMode::drawMode);
    EXPECT_EQ(app.canvas().drawMode, DrawMode::Default);
    engine::Object* ring = app.world().find_object("UI/Camera/ColoringScene/Content/Tools/round/Mark");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->active_self());
    app.drag(app.over_pixel(100, 100), app.over_pixel(400, 500));
    const int total = app.canvas().texWidth() * app.canvas().texHeight();
    EXPECT_GT(app.painted(), 0);
    EXPECT_LT(app.painted(), total / 10);
}

// The palette button shows the colour that paints, chosen or not.
TEST(WorkspaceTaps, ThePaletteButtonShowsTheColourInUse) {
    WorkspaceRig app;
    auto dot = [&] {
        engine::Object* o = app.world().find_object("UI/Camera/ColoringScene/Content/Tools/colors/Colour");
        return o ? o->get_component<ui::TextureWidget>()->tint : engine::Color{};
    };
    auto same = [](engine::Color shown, engine::Color32 paint) {
        return std::abs(shown.r * 255.0f - paint.r) < 1.0f && std::abs(shown.g * 255.0f - paint.g) < 1.0f &&
               std::abs(shown.b * 255.0f - paint.b) < 1.0f;
    };
    EXPECT_TRUE(same(dot(), app.canvas().paintColor));
    ASSERT_TRUE(app.press("Tools/colors"));
    ASSERT_TRUE(app.press("colors/Grid/14"));
    EXPECT_TRUE(same(dot(), engine::round_to_color32(app.gm().colors[13])));
    ASSERT_TRUE(app.press("Tools/eraser"));
    EXPECT_TRUE(same(dot(), engine::round_to_color32(app.gm().colors[30])));
}

// The settings' camera saves what the final screen's does: the picture and its decorations, no
// buttons and no open menu, with the flash and the shutter.
TEST(WorkspaceTaps, TheSettingsCameraSavesThePictureWithoutButtons) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));
    const engine::Vec2 palette = app.where("Tools/colors");
    ASSERT_TRUE(app.press("Settings/Menu"));
    app.wait(0.4f);
    ASSERT_TRUE(app.press("Settings/camera"));
    EXPECT_TRUE(app.world().find_object("UI/Camera/ColoringScene/Content/Flash")->active_self());
    app.wait(0.6f);
    EXPECT_EQ(count_of(app.sounds(), "Sounds/shutter"), 1);
    std::vector<std::filesystem::path> saved;
    for (const auto& e : std::filesystem::directory_iterator(app.data_dir() / "Pictures" / "Chromble"))
        saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    engine::PngReadResult png = engine::read_png(saved[0]);
    ASSERT_TRUE(png);
    auto at_point = [&](engine::Vec2 p) {  // top-left origin
        const std::uint8_t* px = png.image.pixel(static_cast<int>(p.x), png.image.height - 1 - static_cast<int>(p.y));
        return engine::Color32{px[0], px[1], px[2], px[3]};
    };
    // The sky shows where the palette's white plate stands, and where the menu folds out.
    const engine::Color32 plate = app.frame_at(palette);
    EXPECT_NE(at_point(palette), plate);
    EXPECT_GT(at_point(palette).b, at_point(palette).r + 20) << "sky blue";
    EXPECT_TRUE(app.world().find_object("UI/Camera/ColoringScene/Content/Tools")->active_self()) << "back after";
}

// Fingers, not a mouse: a thumb resting on the page blocks no other finger's tap, and each
// finger fills on its own.
TEST(WorkspaceTaps, EachFingerFillsOnItsOwnAndARestingOneBlocksNone) {
    WorkspaceRig app;
    engine::Input& input = app.runner().input();
    const float height = static_cast<float>(app.backend().frame_size().height);
    auto touch = [&](int id, engine::TouchPhase phase, engine::Vec2 p) {
        input.queue(engine::InputEvent::touch(id, phase, {p.x, height - 1.0f - p.y}));
        app.step();
    };
    const engine::Vec2 thumb = app.over_pixel(134, 98), ear = app.over_pixel(earX, earY),
                       body = app.over_pixel(bodyX, bodyY);
    touch(0, engine::TouchPhase::Began, thumb);
    app.wait(0.5f);
    touch(1, engine::TouchPhase::Began, ear);
    touch(1, engine::TouchPhase::Ended, ear);
    EXPECT_NE(app.pixel(earX, earY), white) << "a tap beside the resting thumb";
    touch(2, engine::TouchPhase::Began, body);
    touch(2, engine::TouchPhase::Ended, body);
    EXPECT_NE(app.pixel(bodyX, bodyY), white);
    touch(0, engine::TouchPhase::Ended, thumb);
}

// A tap on an outline fills the area nearest the finger, never the line's own pixels (a fill
// seeded on a line tints the fringe of every line in the picture).
TEST(WorkspaceTaps, ATapOnAnOutlineFillsTheNearestAreaNotTheLine) {
    WorkspaceRig app;
    const Pigmora& canvas = app.canvas();
    const std::vector<std::uint8_t>& mask = canvas.maskPixels();
    const int w = canvas.texWidth();
    auto covered = [&](int x, int y) { return mask[4 * (static_cast<std::size_t>(y) * w + x) + 3] != 0; };
    // Walk left from inside the body to its outline's middle.
    int x = bodyX;
    while (x > 0 && !covered(x, bodyY)) --x;
    int width = 0;
    while (x - width > 0 && covered(x - width, bodyY)) ++width;
    ASSERT_GT(width, 2);
    const int lineX = x - width / 2;
    const std::vector<std::uint8_t> before = canvas.pixels();
    app.tap(app.over_pixel(lineX, bodyY));
    const std::vector<std::uint8_t>& after = canvas.pixels();
    int onLines = 0, elsewhere = 0;
    for (std::size_t i = 0; i < after.size(); i += 4)
        if (std::memcmp(&before[i], &after[i], 4) != 0) (mask[i + 3] != 0 ? onLines : elsewhere)++;
    EXPECT_EQ(onLines, 0) << "line pixels tinted";
    EXPECT_GT(elsewhere, 1000) << "an area the child can see";
}

// A shape dragged across the page leaves a row of separate shapes, not a serrated band.
TEST(WorkspaceTaps, AShapeDraggedAcrossThePageLeavesARowOfShapes) {
    WorkspaceRig app;
    ASSERT_TRUE(app.press("Tools/brush"));
    ASSERT_TRUE(app.press("brush/Grid/01"));
    const int row = 60, from = 60, to = 520;
    app.drag(app.over_pixel(from, row), app.over_pixel(to, row), 30);
    int runs = 0;
    bool inside = false;
    for (int x = from; x <= to; ++x) {
        const bool painted = app.pixel(x, row) != white;
        if (painted && !inside) ++runs;
        inside = painted;
    }
    const int width = app.canvas().customBrushWidth();
    EXPECT_GE(runs, (to - from) / (2 * width)) << "shapes " << width << " pixels wide";
    EXPECT_LE(runs, (to - from) / width + 1);
}

// The chosen shape, pattern, background and paper are marked when their pop-up opens, as
// colours and sizes are, and the shapes and patterns tools show the one chosen.
TEST(WorkspaceTaps, APopUpOpensWithItsChoiceMarkedAndTheToolShowsIt) {
    WorkspaceRig app;
    auto object = [&](const std::string& path) { return app.world().find_object("UI/Camera/ColoringScene/Content/" + path); };
    auto ringed = [&](const std::string& item) {
        engine::Object* o = object(item);
        for (engine::Object* child : o->children())
            if (child->name() == "Ring") return child->active_self();
        return false;
    };
    auto carded = [&](const std::string& item) {
        return object(item)->get_component<ui::TextureWidget>()->get_texture()->asset_path() == "UI/Plates/card_selected";
    };
    struct Case {
        const char* opener;
        const char* first;   // marked before any choice
        const char* choice;
        bool card;
    };
    for (const Case& c : {Case{"Tools/brush", "brush/Grid/01", "brush/Grid/03", false},
                          Case{"Tools/patterns", "patterns/Grid/01", "patterns/Grid/04", true},
                          Case{"Buttons/backgrounds", "backgrounds/Grid/00", "backgrounds/Grid/04", true},
                          Case{"Buttons/papers", "papers/Grid/00", "papers/Grid/02", true}}) {
        auto marked = [&](const char* item) { return c.card ? carded(item) : ringed(item); };
        app.wait(0.4f);
        ASSERT_TRUE(app.press(c.opener)) << c.opener;
        EXPECT_TRUE(marked(c.first)) << c.opener;
        ASSERT_TRUE(app.press(c.choice)) << c.choice;
        app.wait(0.4f);
        ASSERT_TRUE(app.press(c.opener)) << c.opener;
        EXPECT_TRUE(marked(c.choice)) << c.choice;
        EXPECT_FALSE(marked(c.first)) << c.opener << ": one mark";
        ASSERT_TRUE(app.press(c.choice));
    }
    const auto icon = [&](const char* tool) {
        return object(std::string("Tools/") + tool + "/Icon")->get_component<ui::TextureWidget>()->get_texture();
    };
    ASSERT_NE(icon("brush"), nullptr);
    EXPECT_EQ(icon("brush")->asset_path(), "Brushes/03");
    ASSERT_NE(icon("patterns"), nullptr);
    EXPECT_EQ(icon("patterns")->asset_path(), "Patterns/04");
}

// The colours chosen last are one tap away, newest first, without opening the palette.
TEST(WorkspaceTaps, TheLastColoursChosenAreOneTapAway) {
    WorkspaceRig app;
    for (const char* swatch : {"colors/Grid/08", "colors/Grid/14"}) {
        app.wait(0.4f);
        ASSERT_TRUE(app.press("Tools/colors"));
        ASSERT_TRUE(app.press(swatch));
    }
    const int first = app.gm().colorIndex;  // the colour the page started with, then 8, then 14
    ASSERT_EQ(first, 13);
    ASSERT_TRUE(app.press("Recent/recent1"));
    EXPECT_EQ(app.gm().colorIndex, 7);
    EXPECT_EQ(app.canvas().paintColor, engine::round_to_color32(app.gm().colors[7]));
    EXPECT_FALSE(any_open(app.panel()));
    app.wait(0.4f);
    ASSERT_TRUE(app.press("Recent/recent1"));  // now 14 is the newest before 8
    EXPECT_EQ(app.gm().colorIndex, 13);
}

// Turning the device keeps the painting and the stickers on the page, where they were on it.
TEST(WorkspaceTaps, TurningTheDeviceKeepsThePaintingAndTheStickersInPlace) {
    WorkspaceRig app;
    app.tap(app.over_pixel(bodyX, bodyY));
    ASSERT_TRUE(app.press("Buttons/stickers"));
    ASSERT_TRUE(app.press("stickers/Grid/04"));
    app.wait(0.4f);
    engine::Object* layer = app.panel().stickersPanel.get();
    engine::Object* sticker = layer->child(layer->child_count() - 1);
    // Away from the page's middle, where a wrong scale of the layer would show.
    app.drag(app.screen_point_of(*sticker), app.over_pixel(470, 640));
    app.wait(0.4f);
    const std::vector<std::uint8_t> painting = app.canvas().pixels();
    // Where the sticker's middle lies on the page, as a share of the page's width and height.
    auto on_page = [&] {
        const engine::Vec2 s = app.screen_point_of(*sticker), a = app.over_pixel(0, 0);
        const engine::Vec2 b = app.over_pixel(app.canvas().texWidth() - 1, app.canvas().texHeight() - 1);
        return engine::Vec2{(s.x - a.x) / (b.x - a.x), (s.y - a.y) / (b.y - a.y)};
    };
    const engine::Vec2 before = on_page();
    for (engine::FrameSize turned : {engine::FrameSize{800, 1280}, engine::FrameSize{1280, 800}}) {
        app.backend().set_size(turned);
        app.wait(0.3f);
        EXPECT_EQ(app.canvas().pixels(), painting) << turned.width << "x" << turned.height;
        EXPECT_TRUE(sticker->active_in_hierarchy());
        const engine::Vec2 now = on_page();
        EXPECT_NEAR(now.x, before.x, 0.05f) << turned.width << "x" << turned.height;
        EXPECT_NEAR(now.y, before.y, 0.05f) << turned.width << "x" << turned.height;
    }
}

}  // namespace
}  // namespace chromble::test
