// The whole flow as a child goes through it, from launch to quitting, on the headless backend
// with the real scenes, panels and content. Every step is a tap on a widget found by its
// object path, a drag or the back key; the screen of every step is kept (see flow_recorder.h).

#include <gtest/gtest.h>

#include "engine/backend/headless/recording_audio_device.h"
#include "tests/app/app_rig.h"
#include "tests/e2e/flow_recorder.h"

#ifndef CHROMBLE_E2E_OUT
#define CHROMBLE_E2E_OUT "build/e2e"
#endif

namespace chromble::test {
namespace {

using S = GameState;
using Stack = std::vector<S>;

// The volumes of the one-shot sounds started since `from` plays (the music loops, clicks do not).
std::vector<float> click_volumes(const AppRig& app, std::size_t from) {
    std::vector<float> out;
    const std::vector<engine::AudioEvent> plays = const_cast<AppRig&>(app).backend().recorder().plays();
    for (std::size_t i = from; i < plays.size(); ++i)
        if (!plays[i].loop) out.push_back(plays[i].volume);
    return out;
}

std::size_t plays_so_far(AppRig& app) { return app.backend().recorder().plays().size(); }

std::vector<std::string> host_methods_since(const AppRig& app, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < app.host_calls.size(); ++i) out.push_back(app.host_calls[i].method);
    return out;
}

TEST(Flow, FromLaunchToQuitLikeAChild) {
    AppRig app(0);
    FlowRecorder flow(app, CHROMBLE_E2E_OUT);

    // Launch: the agreement gate.
    flow.shot("gate");
    ASSERT_EQ(app.world().scene(), 0);
    ASSERT_TRUE(flow.press("Gate/Accept"));
    flow.wait(0.1);
    ASSERT_EQ(app.world().scene(), 1);
    EXPECT_EQ(app.runner().preferences().get_int("Prol", 0), 1);
    EXPECT_EQ(app.stack(), Stack{S::MainMenu});
    flow.shot("main-menu");

    // Mute on the main menu: from now on every click is silent.
    ASSERT_TRUE(flow.press("MainMenu/Content/SoundOn"));
    EXPECT_EQ(app.runner().audio().listener_volume(), 0.0f);
    flow.shot("main-menu-muted");
    const std::size_t muted_from = plays_so_far(app);

    // Play, colour, a category, a picture.
    std::size_t host_from = app.host_calls.size();
    ASSERT_TRUE(flow.press("MainMenu/Content/Play"));
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene}));
    flow.shot("mode-choice");
    ASSERT_TRUE(flow.press("SelectionScene/Content/Coloring"));
    EXPECT_EQ(app.gm().initialMode, GameMode::colorMode);
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene, S::CategoryScene}));
    flow.shot("categories");
    ASSERT_TRUE(flow.press("CategorySelection/Content/Items/01"));
    EXPECT_EQ(app.gm().categoryIndex, 1);
    flow.shot("pictures");
    ASSERT_TRUE(flow.press("ImageSelection/Content/Animals/01"));
    EXPECT_EQ(app.gm().imageIndex, 1);
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene, S::CategoryScene, S::ImageSelection, S::ColoringScene}));
    EXPECT_EQ(host_methods_since(app, host_from), (std::vector<std::string>{"ShowStartGame", "ShowYS", "ShowYS"}));
    flow.shot("workspace");
    const std::vector<float> muted = click_volumes(app, muted_from);
    EXPECT_GE(muted.size(), 4u);  // play, colour, category, picture
    for (float v : muted) EXPECT_EQ(v, 0.0f);

    // The back key out of every screen of the colour road, back to the main menu.
    for (S expected_top : {S::ImageSelection, S::CategoryScene, S::SelectionScene, S::MainMenu}) {
        flow.back_key();
        EXPECT_EQ(app.stack().back(), expected_top);
    }
    flow.shot("main-menu-again");

    // A smaller window lays the menu out again; back to the first size.
    flow.resize(1024, 768);
    flow.shot("main-menu-1024x768");
    flow.resize(1280, 800);
    flow.shot("main-menu-1280x800");  // the window run waits here until the window has its size back

    // Unmute: clicks are heard again.
    ASSERT_TRUE(flow.press("MainMenu/Content/SoundOff"));
    EXPECT_EQ(app.runner().audio().listener_volume(), 1.0f);
    const std::size_t heard_from = plays_so_far(app);

    // Draw mode: the workspace on paper, then the back key out of it and out of the app. The
    // first tap lands on a window without focus.
    flow.blur();
    ASSERT_TRUE(flow.press("MainMenu/Content/Play"));
    ASSERT_TRUE(flow.press("SelectionScene/Content/Draw"));
    EXPECT_EQ(app.gm().initialMode, GameMode::drawMode);
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene, S::ColoringScene}));
    flow.shot("draw-workspace");
    const std::vector<float> heard = click_volumes(app, heard_from);
    ASSERT_EQ(heard.size(), 2u);  // play, draw
    for (float v : heard) EXPECT_GT(v, 0.0f);

    flow.back_key();
    EXPECT_EQ(app.stack(), (Stack{S::MainMenu, S::SelectionScene}));
    flow.back_key();
    EXPECT_EQ(app.stack(), Stack{S::MainMenu});
    flow.shot("main-menu-last");
    flow.back_key();
    EXPECT_EQ(app.runner().stop_reason(), engine::Runner::Stop::QuitRequested);

    flow.finish();
}

}  // namespace
}  // namespace chromble::test
