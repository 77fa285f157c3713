// The app as a child uses it, headless: every frame drawn by redrawing only what changed must
// equal a full redraw of the same world, byte for byte, and a screen left alone draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/app_components.h"
#include "canvas/pigmora.h"
#include "canvas/pigmora_components.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/runner.h"

namespace {

struct AppRun {
    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::Runner> runner;
    explicit AppRun(const std::string& script_text, engine::FrameSize size = {640, 400}) {
        static const bool registered = [] {
            chromble::register_app_components(engine::component_registry());
            chromble::register_canvas_components(engine::component_registry());
            return true;
        }();
        (void)registered;
        engine::RunOptions o;
        o.headless = true;
        o.size = size;
        o.data_dir = ::testing::TempDir() + "chromble-frames-test";
        const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
        o.asset_root = std::string(root ? root : ".") + "/assets";
        engine::ScriptParseResult parsed = engine::parse_script(script_text, "frames test");
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        auto b = std::make_unique<engine::HeadlessBackend>(size);
        backend = b.get();
        runner = std::make_unique<engine::Runner>(o, std::move(b), parsed.script);
    }
};

// Strokes, fills in several colours, shapes and patterns, undo and clear.
const char* const child_script = R"(
wait 0.3
drag 120 80 520 330 0.4
wait 0.2
key f
tap 330 150
key c
tap 250 260
key c
tap 400 200
key b
key j
drag 500 60 140 350 0.3
key u
key s
drag 200 200 260 220 0.2
key p
drag 300 300 420 120 0.3
key e
drag 160 200 480 200 0.2
key x
wait 0.2
)";

TEST(AppFrames, PartialRedrawsEqualFullRedrawsAcrossAPaintingRun) {
    engine::log::Capture quiet;
    AppRun run(child_script);
    engine::SceneRenderer reference;
    engine::FrameBuffer whole;
    int frames = 0, partial = 0, drawn = 0;
    bool running = true;
    while (running) {
        running = run.runner->step();
        ++frames;
        const engine::FrameBuffer& frame = run.runner->frame();
        whole.resize(frame.width(), frame.height());
        reference.draw_whole(run.runner->world(), whole);
        ASSERT_EQ(std::memcmp(frame.data(), whole.data(), frame.byte_size()), 0) << "frame " << frames;
        // What the canvas uploaded in parts is all of what it painted, and the opacity it
        // kept without a scan is true.
        if (const auto* canvas = run.runner->world().find_first<chromble::Pigmora>(); canvas && canvas->tex()) {
            const auto texels = canvas->tex()->raw_data();
            ASSERT_TRUE(std::equal(texels.begin(), texels.end(), canvas->pixels().begin(), canvas->pixels().end()))
                << "frame " << frames;
            if (canvas->tex()->is_opaque())
                for (std::size_t i = 3; i < texels.size(); i += 4) ASSERT_EQ(texels[i], 255) << "frame " << frames;
        }
        const auto& redrawn = run.runner->scene_renderer().redrawn();
        if (!redrawn.empty()) ++drawn;
        if (!redrawn.empty() && redrawn[0] != engine::PixelRect{0, 0, frame.width(), frame.height()}) ++partial;
    }
    EXPECT_GT(frames, 60);
    EXPECT_GT(partial, 20) << "strokes should redraw only their part of the screen";
    EXPECT_LT(drawn, frames) << "waits on a still screen should draw nothing";
    EXPECT_EQ(run.backend->presented_count(), drawn);
}

TEST(AppFrames, AScreenLeftAloneDrawsAndPresentsNothing) {
    engine::log::Capture quiet;
    AppRun run("wait 0.5\nwait 2\n");
    for (int i = 0; i < 30; ++i) run.runner->step();  // the app starts and settles
    const int presented = run.backend->presented_count();
    int still = 0;
    for (int i = 0; i < 60; ++i) {
        run.runner->step();
        if (run.runner->world().frame_was_still()) ++still;
    }
    EXPECT_EQ(run.backend->presented_count(), presented);
    EXPECT_EQ(still, 60);
}

}  // namespace
