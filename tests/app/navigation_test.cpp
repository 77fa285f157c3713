// Panel navigation through the real app scene and its panel templates.

#include <gtest/gtest.h>

#include <algorithm>

#include "screens/menus/main_menu.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/template.h"
#include "main/all_components.h"
#include "tests/app/app_rig.h"
#include "ui/button.h"

namespace chromble::test {
namespace {

using engine::log::Capture;
using engine::log::Level;
using S = GameState;

// Drives panel navigation through a running app and checks, around each push or pop, the
// controller's state stack, the panels on screen and which panel objects still exist. All tests
// but the last build an AppRig, act through app.nav() or the back key, and step the world by hand.
// Ref handles taken before an operation tell a destroyed copy from a reused one, and EventLog with
// listen records what a GameStateChanged subscriber sees in mid-operation. The closing tests set
// up controllers of their own: one with a duplicate panel, one with panels living in the scene,
// one with templates written as text.
TEST(Navigation, SetUpNamesEveryPanelAndShowsOnlyTheMainMenuUnderTheUiCamera) {
    // Has to exist before the rig: the set-up lines are logged while AppRig is being built, and
    // this test never steps the world itself.
    Capture capture;
    AppRig app;
    std::vector<std::string> creating;
    for (const auto& m : capture.messages(Level::Info))
        if (m.starts_with("Creating Menu ")) creating.push_back(m);
    // One line per entry of the panel list, in its order, naming the state its panel stands for;
    // the screens of the child's road are all there.
    std::vector<std::string> expected;
    for (const auto& t : app.nav().panelTemplates) {
        ASSERT_TRUE(t && !t->roots().empty());
        const BasePanel* panel = t->roots()[0]->get_component<BasePanel>();
        ASSERT_NE(panel, nullptr) << t->asset_path();
        expected.push_back("Creating Menu " + std::string(game_state_name(panel->state)));
    }
    EXPECT_EQ(creating, expected);
    // The comparison above takes both sides from the same template list, so it would still hold if
    // a screen dropped out of that list; these names are fixed here to catch that.
    for (S s : {S::MainMenu, S::SelectionScene, S::CategoryScene, S::ImageSelection, S::ColoringScene, S::PrivacyPolicy,
                S::MyPictures})
        EXPECT_NE(std::find(creating.begin(), creating.end(), "Creating Menu " + std::string(game_state_name(s))),
                  creating.end())
            << game_state_name(s);
    EXPECT_TRUE(capture.messages(Level::Error).empty());

    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    EXPECT_EQ(app.visible(), (std::vector<S>{S::MainMenu}));
    BasePanel* menu = app.panel(S::MainMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->object().parent(), app.world().find_with_tag("Camera"));
    EXPECT_EQ(menu->object().local_scale(), (engine::Vec3{0.7f, 1.0f, 1.0f}));
    // The templates themselves stay inactive, so their copies arrive inactive.
    for (const auto& [state, panel] : app.nav().panelsTable) EXPECT_FALSE(panel->object().active_self());
    // The other templates in the list have no copy in the world yet; one is made when its state is
    // pushed.
    EXPECT_EQ(app.world().find_all<BasePanel>().size(), 1u);
}

TEST(Navigation, APopupLeavesTheMainMenuAndItsPopReusesTheSameCopy) {
    AppRig app;
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. Still
    // true after the pop and equal to the panel then on screen, it proves that the menu was
    // neither destroyed nor replaced.
    engine::Ref<BasePanel> menu(app.panel(S::MainMenu));
    app.nav().PushPanel(S::PrivacyPolicy);
    app.step();
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::PrivacyPolicy}));
    EXPECT_EQ(app.visible(), (std::vector<S>{S::MainMenu, S::PrivacyPolicy}));
    engine::Ref<BasePanel> privacy(app.panel(S::PrivacyPolicy));

    app.nav().PopMenu();
    app.step();
    EXPECT_EQ(app.visible(), (std::vector<S>{S::MainMenu}));
    EXPECT_TRUE(menu);
    EXPECT_EQ(app.panel(S::MainMenu), menu.get());
    EXPECT_FALSE(privacy);  // the popup's copy is gone
}

TEST(Navigation, AFullPushDestroysTheCopyBelow) {
    AppRig app;
    engine::Ref<BasePanel> menu(app.panel(S::MainMenu));
    app.nav().PushPanel(S::SelectionScene);
    app.step();
    EXPECT_FALSE(menu);
    // The destroyed object alone would not show that the controller also dropped its table entry.
    // The state itself stays on the stack, which is what lets a later pop build the menu anew.
    EXPECT_FALSE(app.nav().createdPanels.contains(S::MainMenu));
    EXPECT_EQ(app.visible(), (std::vector<S>{S::SelectionScene}));
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene}));
}

// What a subscriber sees when the event comes: the panels on screen at that moment.
struct EventLog {
    // Entry i here and entry i of visible_then come from the same event, as the handler appends to
    // both.
    std::vector<S> states;
    std::vector<std::vector<S>> visible_then;
};

// The handler asks for the visible panels while the event is being raised, so it catches the
// moment between hiding and showing that a check after the call would miss. It holds app and log
// by reference, so both must be alive whenever the event is raised, and each call adds a further
// handler.
EventLog& listen(AppRig& app, EventLog& log) {
    app.nav().GameStateChanged.subscribe([&app, &log](S s) {
        log.states.push_back(s);
        log.visible_then.push_back(app.visible());
    });
    return log;
}

TEST(Navigation, EachOperationRaisesTheEventOnceBetweenHideAndShow) {
    AppRig app;
    EventLog log;
    listen(app, log);
    app.nav().PushPanel(S::SelectionScene);   // full: main menu hidden first
    app.nav().PushPanel(S::CategoryScene);
    app.nav().PopMenu();                      // category hidden, mode choice not yet shown
    app.nav().PushPanel(S::CategoryScene);
    app.nav().PopMenuToState(S::CategoryScene);  // hidden and not yet rebuilt
    // Five calls leave five entries, so hiding and showing raise nothing of their own. A pop
    // reports the state it lands on, not the one it leaves, and the last entry shows that popping
    // to the state already on top is reported too.
    EXPECT_EQ(log.states, (std::vector<S>{S::SelectionScene, S::CategoryScene, S::SelectionScene, S::CategoryScene,
                                          S::CategoryScene}));
    for (const auto& v : log.visible_then) EXPECT_TRUE(v.empty());
    EXPECT_EQ(app.visible(), (std::vector<S>{S::CategoryScene}));

    // A popup is pushed over a panel that stays visible.
    log = {};
    // The handler from the first call is still subscribed, so each event is now logged twice;
    // reading only the last entry below keeps the check independent of that.
    listen(app, log);
    app.nav().PopMenuToState(S::MainMenu);
    app.nav().PushPanel(S::PrivacyPolicy);
    // The main menu is listed because a popup does not hide it; PrivacyPolicy is missing because
    // it is shown only after the event.
    EXPECT_EQ(log.visible_then.back(), (std::vector<S>{S::MainMenu}));
}

TEST(Navigation, HandlersRunInSubscriptionOrderAndCanLeave) {
    AppRig app;
    std::vector<int> calls;
    // The value returned by subscribe is the handle that unsubscribe needs to remove just this
    // handler.
    auto first = app.nav().GameStateChanged.subscribe([&](S) { calls.push_back(1); });
    app.nav().GameStateChanged.subscribe([&](S) { calls.push_back(2); });
    app.nav().ChangeGameStateTo(S::Isolated);
    app.nav().GameStateChanged.unsubscribe(first);
    app.nav().InformStateHandler(S::Isolated);
    // Both calls raise the event: the first appends 1 and 2, and the second, with the first
    // handler gone, appends only 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(app.nav().GameStateChanged.subscriber_count(), 2u);  // the controller's own stays
}

TEST(Navigation, PopToTheMainMenuFromTheWorkspaceUnwindsTheWholeStack) {
    AppRig app;
    app.gm().categoryIndex = 1;
    app.gm().imageIndex = 1;
    for (S s : {S::SelectionScene, S::CategoryScene, S::ImageSelection, S::ColoringScene}) app.nav().PushPanel(s);
    app.step();
    ASSERT_EQ(app.visible(), (std::vector<S>{S::ColoringScene}));
    engine::Ref<BasePanel> workspace(app.panel(S::ColoringScene));

    // Listening starts after the four pushes, so the log holds the pop alone.
    EventLog log;
    listen(app, log);
    app.nav().PopMenuToState(S::MainMenu);
    app.step();
    // Four states leave the stack in one call, yet there is a single event, naming the state
    // reached and none of those passed on the way.
    EXPECT_EQ(log.states, (std::vector<S>{S::MainMenu}));
    // The inner braces are one empty list: one event, with no panel on screen at that moment.
    EXPECT_EQ(log.visible_then, (std::vector<std::vector<S>>{{}}));
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    EXPECT_EQ(app.visible(), (std::vector<S>{S::MainMenu}));
    EXPECT_FALSE(workspace);
    EXPECT_EQ(app.world().find_all<BasePanel>().size(), 1u);  // a fresh main menu, nothing else
}

TEST(Navigation, PopToTheTopStateRebuildsItsPanel) {
    AppRig app;
    app.nav().PushPanel(S::SelectionScene);
    app.step();
    engine::Ref<BasePanel> before(app.panel(S::SelectionScene));
    // The target is already on top, so no state leaves the stack; only the panel's copy is thrown
    // away and built again.
    app.nav().PopMenuToState(S::SelectionScene);
    app.step();
    EXPECT_FALSE(before);
    ASSERT_NE(app.panel(S::SelectionScene), nullptr);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene}));
}

TEST(Navigation, PopsThatWouldRunTheStackDryDoNothingButWarn) {
    AppRig app;
    // Created after the rig, so that only warnings from the two calls below are counted.
    Capture capture;
    app.nav().PopMenu();
    // ImageSelection was never pushed, so unwinding in search of it would go past the main menu
    // and empty the stack.
    app.nav().PopMenuToState(S::ImageSelection);
    EXPECT_EQ(capture.messages(Level::Warning).size(), 2u);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
    app.step();
    EXPECT_EQ(app.visible(), (std::vector<S>{S::MainMenu}));
}

TEST(Navigation, BackKeyOnTheLastScreenQuits) {
    AppRig app;
    app.back_key();
    EXPECT_TRUE(app.runner().application().quit_requested());
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu}));
}

TEST(Navigation, BackKeyPopsAndClearsTheChosenPicture) {
    AppRig app;
    app.nav().PushPanel(S::SelectionScene);
    app.nav().PushPanel(S::CategoryScene);
    app.gm().isImageClicked = true;
    app.back_key();
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene}));
    EXPECT_EQ(app.visible(), (std::vector<S>{S::SelectionScene}));
    EXPECT_FALSE(app.gm().isImageClicked);
    // With a state below the top one the key pops; it asks to quit only when the main menu is all
    // that is left.
    EXPECT_FALSE(app.runner().application().quit_requested());
}

TEST(Navigation, BackKeyOnTheFinalScreenRebuildsTheWorkspace) {
    AppRig app;
    app.gm().initialMode = GameMode::drawMode;
    app.nav().PushPanel(S::SelectionScene);
    app.nav().PushPanel(S::ColoringScene);
    app.step();
    engine::Ref<BasePanel> workspace(app.panel(S::ColoringScene));
    // This flag is what turns the back key from a pop into a rebuild: ColoringScene keeps its
    // place on the stack while its old copy is destroyed and a new one takes over.
    app.gm().isFinalScreen = true;
    app.gm().isImageClicked = true;
    app.back_key();
    app.step();
    EXPECT_FALSE(app.gm().isFinalScreen);
    EXPECT_FALSE(app.gm().isImageClicked);
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene, S::ColoringScene}));
    EXPECT_FALSE(workspace);
    EXPECT_NE(app.panel(S::ColoringScene), nullptr);
}

TEST(Navigation, TheAppSceneLoadedAgainKeepsTheFirstController) {
    AppRig app;
    GameNavigationController* first = &app.nav();
    // Marks the first controller's stack: one freshly set up would hold MainMenu alone, so the
    // last check would notice a replacement.
    app.nav().PushPanel(S::SelectionScene);
    app.world().load_scene(1);
    app.step(3);
    EXPECT_EQ(app.world().find_all<GameNavigationController>(), (std::vector<GameNavigationController*>{first}));
    EXPECT_EQ(app.stack(), (std::vector<S>{S::MainMenu, S::SelectionScene}));
}

TEST(Navigation, ASecondPanelForOneStateStopsTheSetUp) {
    AppRig app;
    auto& loader = app.runner().assets();
    auto menu = loader.load<engine::Template>("templates/MainMenu");
    ASSERT_TRUE(menu);
    engine::Object& o = app.world().create_object("Second");
    auto& nav = o.add_component<GameNavigationController>();
    // The list must be filled before the step, which runs the set-up. The repeated menu stands
    // apart from its first entry, so a check of neighbours only would not find it.
    nav.panelTemplates = {menu, loader.load<engine::Template>("templates/SelectionScene"), menu};
    Capture capture;
    app.step();
    EXPECT_EQ(capture.messages(Level::Error).size(), 1u);
    EXPECT_FALSE(nav.ready());
    // The first two entries are valid, yet no main menu is pushed: a duplicate stops the set-up as
    // a whole instead of being skipped.
    EXPECT_TRUE(nav.navigationStack.empty());
}

TEST(Navigation, ObjectsModeOnlyActivatesAndDeactivatesScenePanels) {
    AppRig app;
    auto& loader = app.runner().assets();
    engine::Object& holder = app.world().create_object("Panels");
    holder.set_active(false);  // so the copies are not created before the controller's set-up
    std::vector<engine::Ref<BasePanel>> panels;
    for (const char* t : {"templates/MainMenu", "templates/PrivacyPolicy", "templates/SelectionScene"}) {
        auto tmpl = loader.load<engine::Template>(t);
        ASSERT_TRUE(tmpl);
        panels.emplace_back(app.world().instantiate(*tmpl, &holder)->get_component<BasePanel>());
    }
    holder.set_active(true);
    engine::Object& o = app.world().create_object("ObjectsController");
    auto& nav = o.add_component<GameNavigationController>();
    nav.mode = GameNavigationController::Mode::Objects;
    // The empty slot checks that set-up passes over a missing panel and still becomes ready. It
    // also shifts the list: panels[1] sits at index 2 here.
    nav.panels = {panels[0], nullptr, panels[1], panels[2]};
    app.step();
    ASSERT_TRUE(nav.ready());
    EXPECT_TRUE(panels[0]->object().active_self());
    EXPECT_FALSE(panels[1]->object().active_self());
    nav.PushPanel(S::SelectionScene);
    nav.PopMenu();
    app.step();
    EXPECT_TRUE(panels[0]->object().active_self());
    EXPECT_FALSE(panels[2]->object().active_self());
    // In the template mode a full push and a pop each destroy the copy they hide; here the panels
    // belong to the scene, so the Ref must stay valid.
    EXPECT_TRUE(panels[2]);  // hidden, never destroyed
}

// A screen of the app's own needs no code: its template names its state, and buttons of the
// templates open it and go back by name.
TEST(Navigation, AScreenNamedOnlyInItsTemplateOpensAndClosesFromButtonsByName) {
    // There is no rig here to do this, and the component types named in the texts below have to be
    // known before they are read.
    register_all_components(engine::component_registry());
    engine::World world;
    auto read = [](const char* text) { return engine::read_scene_file(text, "own screens", nullptr); };
    auto home = read(R"({"objects": [{"name": "Home", "components": [
        {"type": "BasePanel", "id": "p", "state": "MainMenu"},
        {"type": "Button", "onClick": [{"target": "p", "method": "PushPanel", "argument": "Hobbies"}]}]}]})");
    auto hobbies = read(R"({"objects": [{"name": "Hobbies", "components": [
        {"type": "BasePanel", "id": "p", "state": "Hobbies"},
        {"type": "Button", "onClick": [{"target": "p", "method": "PopMenuToState", "argument": "MainMenu"}]}]}]})");
    ASSERT_TRUE(home && hobbies);
    // Panels are hung under the object tagged Camera, so a world built by hand needs one before
    // the controller's set-up runs.
    world.create_object("UICamera").set_tag("Camera");
    auto& nav = world.create_object("Navigation").add_component<GameNavigationController>();
    nav.panelTemplates = {home, hobbies};
    Capture capture;
    world.step(1.0 / 60);
    ASSERT_TRUE(nav.ready());
    const std::optional<S> own = find_game_state("Hobbies");
    ASSERT_TRUE(own);
    EXPECT_GT(static_cast<int>(*own), static_cast<int>(S::Isolated));  // the built-in numbers stay theirs
    EXPECT_EQ(game_state_name(*own), "Hobbies");
    EXPECT_NE(std::find(capture.messages(Level::Info).begin(), capture.messages(Level::Info).end(),
                        "Creating Menu Hobbies"),
              capture.messages(Level::Info).end());

    // Nothing here guards against a missing panel: the state must be on screen when it is clicked,
    // which is why its panel is asserted before the second click.
    auto click = [&](S s) { nav.VisiblePanel(s)->object().get_component<ui::Button>()->Click(); };
    click(S::MainMenu);
    EXPECT_EQ(nav.navigationStack, (std::vector<S>{S::MainMenu, *own}));
    EXPECT_EQ(nav.VisiblePanel(S::MainMenu), nullptr);
    ASSERT_NE(nav.VisiblePanel(*own), nullptr);
    click(*own);
    EXPECT_EQ(nav.navigationStack, (std::vector<S>{S::MainMenu}));
    EXPECT_NE(nav.VisiblePanel(S::MainMenu), nullptr);

    // A name no panel stands for opens nothing, and says so.
    nav.PushPanelNamed("Nowhere");
    // Unlike Nowhere, this is a real state, but no template here stands for it, so it is refused
    // by the lack of a panel and not by its name.
    nav.PushPanelNamed("Isolated");
    nav.PopMenuToStateNamed("Nowhere");
    EXPECT_EQ(nav.navigationStack, (std::vector<S>{S::MainMenu}));
    // One warning for each of the three refused calls. The capture has been running since before
    // set-up, so this also shows that set-up and both clicks gave none.
    EXPECT_EQ(capture.messages(Level::Warning).size(), 3u);
    EXPECT_FALSE(find_game_state("Nowhere")) << "looking a name up does not number it";
}

}  // namespace
}  // namespace chromble::test
