// Every button that leaves the app, or deletes a child's picture, is behind the grown-up gate,
// and the agreement gate shows the privacy text before a grown-up accepts it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/world.h"
#include "engine/io/png.h"
#include "host/more_game_manager.h"
#include "host/policy_manager.h"
#include "host/zhuxiao_manager.h"
#include "pictures/picture_store.h"
#include "screens/pictures/my_pictures.h"
#include "screens/menus/ser_prol.h"
#include "tests/app/app_rig.h"
#include "tests/app/gate_answer.h"
#include "ui/button.h"
#include "ui/grown_up_gate.h"
#include "ui/label.h"
#include "ui/texture_widget.h"

namespace chromble::test {
namespace {

using S = GameState;

std::size_t host_calls_named(const AppRig& app, const std::string& method) {
    std::size_t n = 0;
    for (const HostCallSeen& c : app.host_calls) n += c.method == method;
    return n;
}

// A publisher's button as a publisher places one: a plate with a button and the component.
template <typename C> engine::Object* place_publisher_button(AppRig& app, const char* name) {
    engine::Object* content = app.panel(S::MainMenu)->object().find_child("Content");
    engine::Object& o = app.world().create_object(name, content);
    o.set_layer(content->layer());
    o.set_local_position({0.0f, 250.0f, 0.0f});
    o.add_component<ui::TextureWidget>().size = {130.0f, 130.0f};
    o.add_component<ui::Button>();
    o.add_component<C>();
    app.step();
    return &o;
}

// My pictures open on one saved picture of the album and one work in progress.
const std::filesystem::path kSavedName = "Chromble 2027-01-01_10-00-00_7_01-01-27.png";
const PictureKey kWork = PictureKey::Colour(1, 1);

MyPictures* open_my_pictures_with_two(AppRig& app) {
    const std::filesystem::path album = PictureStore::Instance()->AlbumFolder();
    std::filesystem::create_directories(album);
    if (!engine::write_png(album / kSavedName, std::vector<std::uint8_t>(32u * 20u * 4u, 200), 32, 20)) return nullptr;
    PictureState work;
    work.width = 580;
    work.height = 781;
    work.pixels.assign(580u * 781u * 4u, 255);
    PictureStore::Shared()->save(kWork, std::move(work));
    PictureStore::Shared()->wait_idle();
    if (!app.tap_on(*app.panel(S::MainMenu)->object().find_child("Content/MyPictures"))) return nullptr;
    app.step(2);
    auto* screen = app.panel<MyPictures>(S::MyPictures);
    for (int frame = 0; screen && !screen->settled() && frame < 300; ++frame) {
        if (frame % 10 == 0) PictureStore::Instance()->album()->wait_idle();
        app.step();
    }
    app.wait(0.4f);
    return screen && screen->entries().size() == 2 ? screen : nullptr;
}

engine::Object* card_of(AppRig& app, bool work) {
    MyPictures* screen = open_my_pictures_with_two(app);
    if (!screen) return nullptr;
    const std::size_t i = screen->entries()[0].work.has_value() == work ? 0 : 1;
    return screen->object().find_child("Content/List/Cards/" + std::to_string(i));
}

std::size_t saved_gone(AppRig&) { return !std::filesystem::exists(PictureStore::Instance()->AlbumFolder() / kSavedName); }
std::size_t work_gone(AppRig&) { return !PictureStore::Shared()->has_work(kWork); }

struct Leaving {
    const char* name;  // the object's name where it is authored or placed
    std::function<engine::Object*(AppRig&)> button;
    std::function<std::size_t(AppRig&)> left;  // how many times the app was left (or a picture deleted)
};

const std::vector<Leaving>& leaving_buttons() {
    static const std::vector<Leaving> table = {
        {"RateUs", [](AppRig& a) { return a.panel(S::MainMenu)->object().find_child("Content/RateUs"); },
         [](AppRig& a) { return a.opened_urls.size(); }},
        // More fun asks the app state for more apps, which leaves nothing to see yet; the gate
        // must still come first.
        {"MoreFun", [](AppRig& a) { return a.panel(S::MainMenu)->object().find_child("Content/MoreFun"); },
         [](AppRig& a) { return a.opened_urls.size() + a.host_calls.size(); }},
        {"PolicyButton", [](AppRig& a) { return place_publisher_button<PolicyManager>(a, "PolicyButton"); },
         [](AppRig& a) { return host_calls_named(a, "Policy"); }},
        {"ZhuxiaoButton", [](AppRig& a) { return place_publisher_button<ZhuxiaoManager>(a, "ZhuxiaoButton"); },
         [](AppRig& a) { return host_calls_named(a, "Zhuxiao"); }},
        {"MoreGameButton", [](AppRig& a) { return place_publisher_button<MoreGameManager>(a, "MoreGameButton"); },
         [](AppRig& a) { return host_calls_named(a, "MoreGame"); }},
        // The bin on a saved picture's full-screen view, and on a work's card.
        {"Delete",
         [](AppRig& a) -> engine::Object* {
             engine::Object* card = card_of(a, false);
             if (!card || !a.tap_on(*card)) return nullptr;
             a.step(2);
             a.wait(0.4f);
             return a.panel(S::MyPictures)->object().find_child("Content/Viewer/Delete");
         },
         saved_gone},
        {"Delete",
         [](AppRig& a) -> engine::Object* {
             engine::Object* card = card_of(a, true);
             return card ? card->find_child("Delete") : nullptr;
         },
         work_gone},
    };
    return table;
}

TEST(LeavingButtons, EachOpensTheGateAndLeavesOnlyOnTheRightAnswer) {
    for (const Leaving& row : leaving_buttons()) {
        SCOPED_TRACE(row.name);
        AppRig app;
        // The rig's host records the publisher's tap calls too.
        for (const char* m : {"Policy", "Zhuxiao", "MoreGame"})
            app.runner().host_bridge().add_method("AppRigHost", m, [&app, m](const engine::HostArgs&) {
                app.host_calls.push_back({m, app.sounds().size()});
                return engine::HostValue{};
            });
        engine::Object* button = row.button(app);
        ASSERT_NE(button, nullptr);
        const std::size_t at_start = row.left(app);
        const std::vector<S> stack = app.stack();
        ASSERT_TRUE(app.tap_on(*button));
        EXPECT_NE(ui::GrownUpGate::Open(app.world()), nullptr);
        EXPECT_EQ(row.left(app), at_start);
        // A wrong answer closes the gate and leaves nothing.
        EXPECT_TRUE(answer_gate(app, false));
        EXPECT_EQ(row.left(app), at_start);
        EXPECT_EQ(app.stack(), stack);
        // The back key closes an open gate, and only the gate.
        app.wait(0.4f);
        ASSERT_TRUE(app.tap_on(*button));
        app.back_key();
        app.step();
        EXPECT_EQ(ui::GrownUpGate::Open(app.world()), nullptr);
        EXPECT_FALSE(app.runner().application().quit_requested());
        EXPECT_EQ(row.left(app), at_start);
        // The right answer leaves, once.
        app.wait(0.4f);
        ASSERT_TRUE(app.tap_on(*button));
        EXPECT_TRUE(answer_gate(app, true));
        if (std::string(row.name) != "MoreFun") {
            EXPECT_EQ(row.left(app), at_start + 1);
        }
        EXPECT_EQ(app.stack(), stack);
    }
}

// Every authored button that leaves the app or deletes is a row of the table above: a button
// bound to one of these methods, or carrying a publisher's button component.
TEST(LeavingButtons, TheTableHoldsEveryAuthoredOne) {
    const std::set<std::string> leaving_methods = {"RateUsBtnClicked", "MorefunBtnClicked", "MoreFunBtnClicked",
                                                   "PolicyBtnClicked", "ZhuxiaoBtnClicked", "MoreGameBtnClicked",
                                                   "DeleteClicked", "DeleteViewedClicked"};
    const std::set<std::string> publisher = {"PolicyManager", "ZhuxiaoManager", "MoreGameManager"};
    std::set<std::string> in_table;
    for (const Leaving& row : leaving_buttons()) in_table.insert(row.name);

    const std::filesystem::path assets = std::filesystem::path(std::getenv("CHROMBLE_SOURCE_DIR") ? std::getenv("CHROMBLE_SOURCE_DIR") : ".") / "assets";
    std::set<std::string> found;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (!o.is_object()) return;
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            const std::string type = c.value("type", "");
            if (publisher.contains(type)) found.insert(o.value("name", ""));
            if (type != "Button" || !c.contains("onClick")) continue;
            const nlohmann::json& calls = c["onClick"].is_array() ? c["onClick"] : nlohmann::json::array({c["onClick"]});
            for (const auto& b : calls)
                if (leaving_methods.contains(b.value("method", ""))) found.insert(o.value("name", ""));
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    int files = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json" || entry.path().stem() == "ui-gallery") continue;
            std::ifstream in(entry.path());
            const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
            for (const auto& o : doc.value("objects", nlohmann::json::array())) walk(o);
            ++files;
        }
    ASSERT_GT(files, 4);
    EXPECT_TRUE(found.contains("RateUs") && found.contains("MoreFun") && found.contains("Delete"));
    for (const std::string& name : found) EXPECT_TRUE(in_table.contains(name)) << name << " leaves the app unguarded by the table";
}

TEST(AgreementGate, ShowsThePrivacyPanelsOwnTextBeforeAccepting) {
    AppRig app(0);
    engine::Object* read = app.world().find_object("UI/Gate/ReadPrivacy");
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(app.tap_on(*read));
    app.step();
    SerProl* gate = app.world().find_first<SerProl>();
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->ShownPrivacy(), nullptr);
    const auto* shown = gate->ShownPrivacy()->find_child("Content/Card/Text")->get_component<ui::Label>();
    const engine::Object* authored = gate->privacyPanel->roots().front()->find_child("Content/Card/Text");
    ASSERT_NE(authored, nullptr);
    EXPECT_EQ(shown->text, authored->get_component<ui::Label>()->text);
    EXPECT_GT(shown->text.size(), 100u);
    // Its shade takes a tap meant for accept below it (beside the card's OK, which lies over
    // accept's middle).
    const engine::Vec2 accept = app.screen_point_of(*app.world().find_object("UI/Gate/Accept"));
    app.tap(accept.x + 92.0f, accept.y);
    app.step(2);
    ASSERT_EQ(app.world().scene(), 0);
    ASSERT_NE(gate->ShownPrivacy(), nullptr);
    // OK closes it; the back key closes it too, without quitting.
    ASSERT_TRUE(app.tap_on(*gate->ShownPrivacy()->find_child("Content/Card/Ok")));
    app.step();
    EXPECT_EQ(gate->ShownPrivacy(), nullptr);
    ASSERT_TRUE(app.tap_on(*read));
    app.step();
    ASSERT_NE(gate->ShownPrivacy(), nullptr);
    app.back_key();
    app.step();
    EXPECT_EQ(gate->ShownPrivacy(), nullptr);
    EXPECT_FALSE(app.runner().application().quit_requested());
    // Then accepting works as ever.
    ASSERT_TRUE(app.tap_on(*app.world().find_object("UI/Gate/Accept")));
    app.step(2);
    EXPECT_EQ(app.world().scene(), 1);
}

}  // namespace
}  // namespace chromble::test
