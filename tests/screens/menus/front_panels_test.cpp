// The agreement gate, the main menu, the mode choice and the privacy panel in the running app.

#include <gtest/gtest.h>

#include "screens/menus/main_menu.h"
#include "screens/menus/privacy_policy_panel.h"
#include "screens/menus/selection_scene.h"
#include "screens/menus/ser_prol.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "tests/app/app_rig.h"
#include "tests/app/gate_answer.h"
#include "ui/grown_up_gate.h"

namespace chromble::test {
namespace {

using S = GameState;

// The sounds started since `from` sounds had.
std::vector<std::string> since(const AppRig& app, std::size_t from) {
    // The min keeps the start within the list: if `from` is past the end, the result is empty
    // instead of an invalid range.
    std::vector<std::string> all = app.sounds();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

TEST(Gate, AcceptStoresTheFlagAndOpensTheAppScene) {
    AppRig app(0);
    ASSERT_EQ(app.world().scene(), 0);
    SerProl* gate = app.world().find_first<SerProl>();
    ASSERT_NE(gate, nullptr);
    // Taken before the press, so the check after it goes through the Ref and not through the
    // component pointer.
    engine::Ref<engine::Object> gate_object(&gate->object());
    gate->Btn();
    EXPECT_FALSE(gate_object->active_self());  // no second press while the scene changes
    EXPECT_EQ(app.runner().preferences().get_int("Prol", 0), 1);
    // The flag is stored during the press itself, but the scene changes only as frames run, so the
    // scene is checked after stepping.
    app.step(2);
    EXPECT_EQ(app.world().scene(), 1);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    EXPECT_NE(app.panel(S::MainMenu), nullptr);
}

TEST(Gate, TheBackKeyQuitsWithoutAccepting) {
    AppRig app(0);
    app.back_key();
    EXPECT_TRUE(app.runner().application().quit_requested());
    // Asks for the key and not its value: get_int with a default of 0 could not tell a missing
    // flag from a stored 0.
    EXPECT_FALSE(app.runner().preferences().has_key("Prol"));
}

TEST(MainMenu, ItsSetUpResetsTheChoicesButKeepsTheMode) {
    AppRig app;
    // Set away from 1 so that the reset checked at the end is visible; the choices below are given
    // values other than 0 and false for the same reason.
    app.world().find_with_tag("Camera")->get_component<engine::Camera>()->orthographic_size = 5.0f;
    GameManager& gm = app.gm();
    gm.initialMode = GameMode::drawMode;
    gm.categoryIndex = 4;
    gm.imageIndex = 9;
    gm.colorIndex = 12;
    gm.isImageClicked = true;
    app.nav().PushPanel(S::SelectionScene);
    // Returning to the main menu is what runs its set-up again; the frame after it lets that
    // finish before the values are read.
    app.nav().PopMenuToState(S::MainMenu);  // a home button
    app.step();
    EXPECT_EQ(gm.categoryIndex, 0);
    EXPECT_EQ(gm.colorIndex, 0);
    EXPECT_FALSE(gm.isImageClicked);
    // The image index survives too: the set-up clears the category, the colour and the clicked
    // flag, but not this.
    EXPECT_EQ(gm.imageIndex, 9);
    EXPECT_EQ(gm.initialMode, GameMode::drawMode);
    EXPECT_EQ(app.world().find_with_tag("Camera")->get_component<engine::Camera>()->orthographic_size, 1.0f);
}

TEST(MainMenu, TheSoundButtonsFollowTheVolumeBothWaysSilently) {
    AppRig app;
    auto* menu = app.panel<MainMenu>(S::MainMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->musicOn->active_self());
    EXPECT_FALSE(menu->musicOff->active_self());
    // Counted before any press and compared at the very end, so one sound from any step in between
    // fails the test.
    const std::size_t sounds = app.backend().recorder().plays().size();

    // The button is named for the state it shows: pressing the "on" button mutes, and the "off"
    // button then takes its place.
    menu->SoundOnBtnClicked();
    EXPECT_EQ(app.runner().audio().listener_volume(), 0.0f);
    EXPECT_FALSE(menu->musicOn->active_self());
    EXPECT_TRUE(menu->musicOff->active_self());

    // A main menu made while muted shows the unmute button.
    app.nav().PushPanel(S::SelectionScene);
    app.nav().PopMenu();
    app.step();
    // Fetched again because going away and back makes a new main menu; the old pointer must not be
    // used after that.
    menu = app.panel<MainMenu>(S::MainMenu);
    EXPECT_FALSE(menu->musicOn->active_self());
    EXPECT_TRUE(menu->musicOff->active_self());

    menu->SoundOffBtnClicked();
    EXPECT_EQ(app.runner().audio().listener_volume(), 1.0f);
    EXPECT_TRUE(menu->musicOn->active_self());
    EXPECT_FALSE(menu->musicOff->active_self());
    // One more frame, so that a sound started late would still be counted.
    app.step();
    EXPECT_EQ(app.backend().recorder().plays().size(), sounds);
}

TEST(MainMenu, RateOpensTheStoreListingOnceAGrownUpAnswers) {
    AppRig app;
    const std::size_t before = app.sounds().size();
    app.panel<MainMenu>(S::MainMenu)->RateUsBtnClicked();
    EXPECT_EQ(since(app, before), (std::vector<std::string>{"Sounds/click"}));
    // The click sounds at once, but the address must wait for the gate's answer.
    EXPECT_TRUE(app.opened_urls.empty());
    ASSERT_TRUE(answer_gate(app, true));
    ASSERT_EQ(app.opened_urls.size(), 1u);
    EXPECT_EQ(app.opened_urls[0], app.panel<MainMenu>(S::MainMenu)->storeListing);
    EXPECT_TRUE(app.opened_urls[0].starts_with("https://"));
}

TEST(MainMenu, PlayTellsTheHostThenSoundsAndPushes) {
    AppRig app;
    const std::size_t before = app.sounds().size();
    app.panel<MainMenu>(S::MainMenu)->PlayBtnClicked();
    // Each host call is recorded with the number of sounds started so far. A call that carries
    // `before` therefore came ahead of the play sound; had the sound come first, it would carry
    // before + 1.
    EXPECT_EQ(app.host_calls, (std::vector<HostCallSeen>{{"ShowStartGame", before}}));
    EXPECT_EQ(since(app, before), (std::vector<std::string>{"Sounds/play"}));
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene}));
}

TEST(MainMenu, PrivacyClicksAndItsOkPopsSilently) {
    AppRig app;
    std::size_t before = app.sounds().size();
    app.panel<MainMenu>(S::MainMenu)->PrivacyBtnClicked();
    EXPECT_EQ(since(app, before), (std::vector<std::string>{"Sounds/click"}));
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::PrivacyPolicy}));
    // Counted anew, so the click that opened the panel is not taken for a sound of its OK button.
    before = app.sounds().size();
    app.panel<PrivacyPolicyPanel>(S::PrivacyPolicy)->OnOkButtonClicked();
    app.step();
    EXPECT_TRUE(since(app, before).empty());
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    EXPECT_EQ(app.visible(), (std::vector<S>{S::MainMenu}));
    EXPECT_TRUE(app.host_calls.empty());
}

TEST(MainMenu, MoreFunClicksAndAsksAGrownUp) {
    AppRig app;
    const std::size_t before = app.sounds().size();
    app.panel<MainMenu>(S::MainMenu)->MorefunBtnClicked();
    EXPECT_EQ(since(app, before), (std::vector<std::string>{"Sounds/click"}));
    EXPECT_NE(ui::GrownUpGate::Open(app.world()), nullptr);
    ASSERT_TRUE(answer_gate(app, true));
    // Even the right answer changes nothing that can be seen here: no panel, no host call, no
    // address. The test holds the gate and the click, not a destination.
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    EXPECT_TRUE(app.host_calls.empty());
    EXPECT_TRUE(app.opened_urls.empty());
}

// The first half has a block of its own, so its app is gone before the second one starts and
// neither sees the other's sounds, host calls or mode.
TEST(SelectionScene, ColourGoesToTheCategoriesAndDrawStraightToTheWorkspace) {
    {
        AppRig app;
        // Starts from the opposite mode, so colorMode afterwards can only come from the press.
        app.gm().initialMode = GameMode::drawMode;
        app.nav().PushPanel(S::SelectionScene);
        const std::size_t before = app.sounds().size();
        app.panel<SelectionScene>(S::SelectionScene)->ColoringClicked();
        // As with play, the recorded count shows that the host is told before the click sounds.
        EXPECT_EQ(app.host_calls, (std::vector<HostCallSeen>{{"ShowYS", before}}));
        EXPECT_EQ(since(app, before), (std::vector<std::string>{"Sounds/click"}));
        EXPECT_EQ(app.gm().initialMode, GameMode::colorMode);
        EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene, S::CategoryScene}));
    }
    AppRig app;
    app.nav().PushPanel(S::SelectionScene);
    const std::size_t before = app.sounds().size();
    app.panel<SelectionScene>(S::SelectionScene)->DrawClicked();
    app.step();
    EXPECT_EQ(app.host_calls, (std::vector<HostCallSeen>{{"ShowYS", before}}));
    EXPECT_EQ(since(app, before), (std::vector<std::string>{"Sounds/click"}));
    EXPECT_EQ(app.gm().initialMode, GameMode::drawMode);
    // Drawing has no categories: the workspace is pushed directly onto the mode choice, where
    // colouring puts the category panel.
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene, S::ColoringScene}));
    // The stack keeps all three panels for the way back, while only the top one is shown.
    EXPECT_EQ(app.visible(), (std::vector<S>{S::ColoringScene}));
}

}  // namespace
}  // namespace chromble::test
