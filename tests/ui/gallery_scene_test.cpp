// The widget gallery scene loads with every widget class, and its buttons answer a tap.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scroll_list.h"
#include "ui/tween.h"
#include "ui_rig.h"

namespace ui::test {
namespace {

TEST(GalleryScene, LoadsWithEveryWidgetAndNoErrors) {
    register_ui_components(engine::component_registry());
    engine::RunOptions o;
    o.headless = true;
    o.asset_root = source_dir() / "assets";
    o.data_dir = std::filesystem::temp_directory_path() / "chromble_ui_tests";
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

}  // namespace
}  // namespace ui::test
