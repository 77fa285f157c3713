// The shipped demo script, played headless as scripts/run plays it: it taps from the gate to a
// picture and paints, and every screen it passes is written as a shot.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "canvas/pigmora.h"
#include "engine/input/script.h"
#include "engine/io/png.h"
#include "engine/render/texture2d.h"
#include "tests/app/app_rig.h"
#include "tests/scratch_folder.h"

namespace chromble::test {
namespace {

namespace fs = std::filesystem;

TEST(DemoRun, WalksFromTheGateToAPaintedPictureAndShootsEveryScreen) {
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    engine::ScriptParseResult demo = engine::load_script(fs::path(root ? root : ".") / "assets/scripts/demo.txt");
    ASSERT_TRUE(demo.ok()) << demo.error;
    std::vector<std::string> shots;
    for (const auto& c : demo.script.commands)
        if (c.kind == engine::ScriptCommand::Kind::Shot) shots.push_back(c.file);
    ASSERT_GE(shots.size(), 8u);

    const fs::path before = fs::current_path();
    const fs::path folder = fresh_test_folder("demo");
    fs::current_path(folder);
    {
        AppRig app(0, {1280, 800}, demo.script);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.world().scene(), 1);
        EXPECT_EQ(app.stack(), (std::vector<GameState>{GameState::MainMenu, GameState::SelectionScene,
                                                       GameState::CategoryScene, GameState::ImageSelection,
                                                       GameState::ColoringScene}));
        Pigmora* canvas = app.world().find_first<Pigmora>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->maskTex, app.runner().assets().load<engine::Texture2D>("Drawings/3/11"));
    }
    // Each shot is a whole frame, and no two screens look alike.
    std::vector<std::vector<std::uint8_t>> frames;
    for (const std::string& shot : shots) {
        engine::PngReadResult png = engine::read_png(folder / shot);
        ASSERT_TRUE(png) << shot << ": " << png.reason;
        EXPECT_EQ(png.image.width, 1280);
        EXPECT_EQ(png.image.height, 800);
        for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_NE(png.image.rgba, frames[i]) << shot << " = " << shots[i];
        frames.push_back(png.image.rgba);
    }
    fs::current_path(before);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace chromble::test
