// The widget gallery scene loads with every widget class, and its buttons answer a tap.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scroll_list.h"
#include "ui/tween.h"
#include "ui/widget.h"
#include "ui_rig.h"
#include "tests/scratch_folder.h"
#include "tests/tap.h"

namespace ui::test {
namespace {

TEST(GalleryScene, LoadsWithEveryWidgetAndNoErrors) {
    register_ui_components(engine::component_registry());
    engine::RunOptions o;
    o.headless = true;
    o.asset_root = source_dir() / "assets";
    o.data_dir = chromble::test::fresh_test_folder("ui");
    o.first_scene_name = "ui-gallery";
    engine::log::Capture log;
    engine::Runner runner(o, std::make_unique<engine::HeadlessBackend>(engine::FrameSize{1280, 800}), std::nullopt);
    for (int i = 0; i < 3; ++i) runner.step();
    const std::vector<std::string> errors = log.messages(engine::log::Level::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine::World& w = runner.world();
    EXPECT_EQ(w.scene_name(), "ui-gallery");
    EXPECT_NE(w.find_first<UiRoot>(), nullptr);
    EXPECT_GE(w.find_all<Button>().size(), 6u);
    EXPECT_GE(w.find_all<Label>().size(), 2u);
    EXPECT_NE(w.find_first<ScrollList>(), nullptr);
    EXPECT_NE(w.find_first<ScaleTween>(), nullptr);
}

// Once everything has settled the gallery's frames are still (nothing drawn, nothing
// presented); opening the pop-up keeps frames coming until its tween ends, then still again.
TEST(GalleryScene, AStillGalleryDrawsNothingAndATweenKeepsFramesComingUntilItEnds) {
    register_ui_components(engine::component_registry());
    engine::RunOptions o;
    o.headless = true;
    o.asset_root = source_dir() / "assets";
    o.data_dir = chromble::test::fresh_test_folder("ui");
    o.first_scene_name = "ui-gallery";
    engine::Runner runner(o, std::make_unique<engine::HeadlessBackend>(engine::FrameSize{1280, 800}), std::nullopt);
    engine::World& w = runner.world();
    for (int i = 0; i < 60; ++i) runner.step();
    EXPECT_TRUE(w.frame_was_still());
    auto* open = w.find_object("UI/UICamera/Gallery/Popup")->get_component<ScaleTween>();
    open->delay = 0.2f;
    open->PlayForward();
    int moving_frames = 0;
    for (int i = 0; i < 60; ++i) {
        runner.step();
        if (!w.frame_was_still()) ++moving_frames;
    }
    EXPECT_GE(moving_frames, 25);  // 0.2 s of delay and 0.3 s of growing, at 60 frames a second
    EXPECT_LE(moving_frames, 35);
    EXPECT_TRUE(w.frame_was_still());
    EXPECT_EQ(open->object().local_scale().x, 1.0f);
}

// Settings opens the pop-up next to it; its cross closes it again; a tap on the locked
// button does nothing.
TEST(GalleryScene, SettingsOpensThePopUpAndTheCrossClosesIt) {
    register_ui_components(engine::component_registry());
    engine::RunOptions o;
    o.headless = true;
    o.asset_root = source_dir() / "assets";
    o.data_dir = chromble::test::fresh_test_folder("ui");
    o.first_scene_name = "ui-gallery";
    engine::Runner runner(o, std::make_unique<engine::HeadlessBackend>(engine::FrameSize{1024, 768}), std::nullopt);
    engine::World& w = runner.world();
    for (int i = 0; i < 30; ++i) runner.step();
    engine::Object* popup = w.find_object("UI/UICamera/Gallery/Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->local_scale().x, 0.0f);
    auto tap = [&](const char* path) {
        ASSERT_TRUE(chromble::test::press(w, runner.input(), path, [&] { runner.step(); }));
        for (int i = 0; i < 39; ++i) runner.step();
    };
    tap("UI/UICamera/Gallery/Settings");
    EXPECT_EQ(popup->local_scale().x, 1.0f);
    tap("UI/UICamera/Gallery/Popup/No");
    EXPECT_EQ(popup->local_scale().x, 0.0f);
    Button* locked = w.find_object("UI/UICamera/Gallery/Locked")->get_component<Button>();
    tap("UI/UICamera/Gallery/Locked");
    EXPECT_EQ(locked->click_count(), 0);
}

}  // namespace
}  // namespace ui::test
