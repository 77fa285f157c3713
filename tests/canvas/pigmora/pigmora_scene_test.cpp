// The canvas scene on the headless backend: its canvas opens over the first outline, and a
// scripted drag across it leaves one joined stroke under the outline.

#include <gtest/gtest.h>

#include <filesystem>

#include "main/all_components.h"
#include "main/app_singletons.h"
#include "app/game_manager.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/component_registry.h"
#include "engine/input/script.h"
#include "engine/runner.h"
#include "tests/canvas/pigmora/canvas_rig.h"
#include "tests/scratch_folder.h"

namespace chromble::test {
namespace {

namespace fs = std::filesystem;
using engine::Color32;

struct TempFolder {
    fs::path path = fresh_test_folder("pigmora-scene");
};

class PigmoraScene : public testing::Test {
protected:
    void SetUp() override {
        register_all_components(engine::component_registry());
        ResetAppSingletons();
    }
    void TearDown() override {
        runner.reset();
        ResetAppSingletons();
    }

    // Runs the canvas scene 2 with the script, to its end.
    void run(const std::string& script_text) {
        engine::ScriptParseResult parsed = engine::parse_script(script_text, "scene test");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        engine::RunOptions options;
        options.headless = true;
        options.data_dir = data.path;
        options.first_scene = 2;
        runner = std::make_unique<engine::Runner>(
            options, std::make_unique<engine::HeadlessBackend>(engine::FrameSize{1280, 800}), parsed.script);
        runner->run();
    }

    TempFolder data;
    std::unique_ptr<engine::Runner> runner;
};

TEST_F(PigmoraScene, DragAcrossTheFirstOutlinePaintsOneJoinedStrokeUnderTheOutline) {
    run("wait 0.1\ndrag 160 400 1120 400 1\nwait 0.1\nquit\n");
    engine::World& world = runner->world();
    EXPECT_EQ(world.scene(), 2);
    Pigmora* p = world.find_first<Pigmora>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->ready());
    EXPECT_EQ(GameManager::Instance()->pigmora.get(), p);
    EXPECT_EQ(p->texWidth(), 580);
    EXPECT_EQ(p->texHeight(), 781);
    ASSERT_TRUE(p->useMaskImage);
    EXPECT_EQ(p->maskTex, runner->assets().load<engine::Texture2D>("Drawings/1/1"));
    EXPECT_EQ(p->customBrushWidth(), 64) << "the first brush shape is read";

    // The stroke came in from off the canvas on the left and left it on the right. It runs
    // from its first position on the canvas to its last (a pointer coming in from outside is
    // not joined to where it was), painted toward red with no gap.
    const int row = static_cast<int>(p->pixelUV().y);
    ASSERT_GT(row, 300);
    ASSERT_LT(row, 480);
    auto painted = [&](int x) {
        const Color32 c = pixel(*p, x, row);
        return c.r == 255 && c.g < 255 && c.g == c.b;
    };
    int first = 0, last = 579;
    while (first < 580 && !painted(first)) ++first;
    while (last > first && !painted(last)) --last;
    EXPECT_LT(first, 20) << "a frame's move is 16 screen pixels";
    EXPECT_GT(last, 560);
    for (int x = first; x <= last; ++x) ASSERT_TRUE(painted(x)) << "gap at x = " << x;

    // On screen the outline stays on top of the paint, and the paper shows white elsewhere.
    auto mask_alpha = [&](int x, int y) { return p->maskPixels()[4 * (580 * static_cast<std::size_t>(y) + x) + 3]; };
    auto screen_pixel = [&](int x, int y) {
        const engine::Vec2 s = screen_point_of(*p, CanvasRig::centre(x, y));
        return runner->frame().pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    int outline_seen = 0, paint_seen = 0;
    for (int x = 2; x < 578; ++x) {
        const bool outline =
            mask_alpha(x - 2, row) == 255 && mask_alpha(x, row) == 255 && mask_alpha(x + 2, row) == 255;
        const bool open = mask_alpha(x - 2, row) == 0 && mask_alpha(x, row) == 0 && mask_alpha(x + 2, row) == 0;
        if (outline) {
            ++outline_seen;
            EXPECT_EQ(screen_pixel(x, row), Color32(0, 0, 0, 255)) << "outline at x = " << x;
        } else if (open) {
            ++paint_seen;
            EXPECT_EQ(screen_pixel(x, row), pixel(*p, x, row)) << "paint at x = " << x;
        }
    }
    EXPECT_GT(outline_seen, 4);
    EXPECT_GT(paint_seen, 300);
    EXPECT_EQ(screen_pixel(290, 50), Color32(255, 255, 255, 255)) << "white paper below the picture";
}

}  // namespace
}  // namespace chromble::test
