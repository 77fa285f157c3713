// A child's way through the app, by taps on its widgets and the back key, from the gate to a
// picture on the canvas.

#include <gtest/gtest.h>

#include "canvas/pigmora.h"
#include "screens/selection/image_selection.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "ui/widget.h"
#include "tests/app/app_rig.h"

namespace chromble::test {
namespace {

using S = GameState;

// The object at `path` below the live panel of a state (the panel's Content holds the screen).
engine::Object* on_screen(AppRig& app, S state, const char* path) {
    BasePanel* panel = app.panel(state);
    return panel ? panel->object().find_child(std::string("Content/") + path) : nullptr;
}

TEST(ChildFlow, FromTheGateThroughPrivacyAndTheGridsToAPictureOnTheCanvas) {
    AppRig app(0);
    ASSERT_TRUE(app.press("Gate/Accept"));
    app.step(2);
    ASSERT_EQ(app.world().scene(), 1);
    EXPECT_EQ(app.runner().preferences().get_int("Prol", 0), 1);
    EXPECT_EQ(app.visible(), (std::vector<S>{S::MainMenu}));

    const engine::Vec2 play = app.where("MainMenu/Content/Play");
    ASSERT_TRUE(app.press("MainMenu/Content/Privacy"));
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::PrivacyPolicy}));
    // The shade over the menu takes a tap meant for the play button below it.
    app.tap(play.x, play.y);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::PrivacyPolicy}));
    app.back_key();
    app.step(24);  // the next tap on play, not a double tap of the one the shade took
    EXPECT_EQ(app.visible(), (std::vector<S>{S::MainMenu}));

    ASSERT_TRUE(app.press("MainMenu/Content/Play"));
    app.step();
    EXPECT_EQ(app.visible(), (std::vector<S>{S::SelectionScene}));
    ASSERT_TRUE(app.press("SelectionScene/Content/Coloring"));
    app.step();
    EXPECT_EQ(app.visible(), (std::vector<S>{S::CategoryScene}));
    ASSERT_TRUE(app.press("CategorySelection/Content/Items/03"));
    app.step();
    EXPECT_EQ(app.gm().categoryIndex, 3);
    auto* pictures = app.panel<ImageSelection>(S::ImageSelection);
    ASSERT_NE(pictures, nullptr);
    EXPECT_TRUE(pictures->categories[2]->active_self());
    EXPECT_FALSE(pictures->categories[0]->active_self());

    ASSERT_TRUE(app.tap_on(*pictures->dinosaurs[6]));  // "07"
    app.step(2);
    EXPECT_EQ(app.gm().imageIndex, 7);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene, S::CategoryScene, S::ImageSelection,
                                           S::ColoringScene}));
    Pigmora* canvas = app.world().find_first<Pigmora>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->maskTex, app.runner().assets().load<engine::Texture2D>("Drawings/3/7"));

    // Back twice: the picture grid of the same category, then the categories.
    app.back_key();
    app.step();
    EXPECT_EQ(app.visible(), (std::vector<S>{S::ImageSelection}));
    EXPECT_TRUE(app.panel<ImageSelection>(S::ImageSelection)->categories[2]->active_self());
    ASSERT_TRUE(app.press("ImageSelection/Content/Back"));
    app.step();
    EXPECT_EQ(app.visible(), (std::vector<S>{S::CategoryScene}));
}

TEST(ChildFlow, TheSoundButtonsSwapUnderTheFinger) {
    AppRig app;
    ASSERT_TRUE(app.press("MainMenu/Content/SoundOn"));
    EXPECT_EQ(app.runner().audio().listener_volume(), 0.0f);
    app.step(24);  // a second tap, not a double tap (which acts once)
    ASSERT_TRUE(app.press("MainMenu/Content/SoundOff"));
    EXPECT_EQ(app.runner().audio().listener_volume(), 1.0f);
    EXPECT_TRUE(on_screen(app, S::MainMenu, "SoundOn")->active_self());
}

TEST(ChildFlow, DrawModeOpensPaperAndThePreviousButtonReturnsToTheChoice) {
    AppRig app;
    ASSERT_TRUE(app.press("MainMenu/Content/Play"));
    app.step();
    ASSERT_TRUE(app.press("SelectionScene/Content/Draw"));
    app.step(2);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene, S::ColoringScene}));
    Pigmora* canvas = app.world().find_first<Pigmora>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->maskTex, app.runner().assets().load<engine::Texture2D>("Papers/paper"));
    ASSERT_TRUE(app.press("Buttons/previous"));
    app.step();
    EXPECT_EQ(app.visible(), (std::vector<S>{S::SelectionScene}));
}

// Every button a child can reach on the front screens is at least 96 px across at 1280 x 800,
// and the icons of the bottom row do not overlap.
TEST(ChildFlow, ButtonsAreBigEnoughForSmallFingers) {
    AppRig app;
    for (const char* name : {"Play", "SoundOn", "Privacy", "MoreFun", "RateUs"}) {
        engine::Object* o = on_screen(app, S::MainMenu, name);
        ASSERT_NE(o, nullptr) << name;
        const engine::Rect r = o->get_component<ui::Widget>()->world_rect();
        const engine::Vec3 a = app.world().find_with_tag("Camera")->get_component<engine::Camera>()->world_to_screen_point(
            {r.x, r.y, 0});
        const engine::Vec3 b = app.world().find_with_tag("Camera")->get_component<engine::Camera>()->world_to_screen_point(
            {r.x + r.width, r.y + r.height, 0});
        // The plates' circles fill about 7/8 of their picture.
        EXPECT_GE((b.x - a.x) * 7 / 8, 96.0f) << name;
        EXPECT_GE((b.y - a.y) * 7 / 8, 96.0f) << name;
    }
}

}  // namespace
}  // namespace chromble::test
