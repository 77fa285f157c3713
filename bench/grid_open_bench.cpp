// Opening the picture grid: in a running headless app at the category grid, the frame in
// which a tap on a category is released — the click, the push, the copy of the picture panel
// with its six sets of twelve, their binding, and the frame drawn with the grid on it. For
// scale, the same for a tap that opens the light mode-choice panel from the main menu.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "main/all_components.h"
#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "bench/child_run.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/runner.h"
#include "main/app_singletons.h"
#include "ui/ui_root.h"
#include "ui/widget.h"

namespace chromble::bench {

namespace {

// The app's singletons keep their instance in statics; this app must not find the canvas
// benchmark's (which lives on in the same process), nor leave it a quitting flag.
void forget_singletons() { ResetAppSingletons(); }

// A headless app on scene 1 for the length of one benchmark.
struct MenuApp {
    std::unique_ptr<engine::Runner> runner;
    std::string data, why;

    MenuApp() {
        if (!std::filesystem::exists(std::filesystem::path(asset_root()) / "Thumbnails" / "1" / "1.png")) {
            why = "assets/Thumbnails is not built (scripts/content)";
            return;
        }
        data = make_temp_dir("chromble-bench-grid");
        chromble::register_all_components(engine::component_registry());
        forget_singletons();
        engine::RunOptions options;
        options.headless = true;
        options.first_scene = 1;
        options.data_dir = data;
        engine::Runner::Created created = engine::Runner::create(options);
        if (!created.runner) {
            why = "the headless app could not start";
            return;
        }
        runner = std::move(created.runner);
        for (int i = 0; i < 3; ++i) runner->step();
        if (!GameNavigationController::Instance() || !GameNavigationController::Instance()->ready()) {
            why = "scene 1 has no navigation controller that finished its set-up";
            runner.reset();
        }
    }
    ~MenuApp() {
        runner.reset();
        forget_singletons();
        std::error_code ec;
        if (!data.empty()) std::filesystem::remove_all(data, ec);
    }

    GameNavigationController& nav() { return *GameNavigationController::Instance(); }

    // The screen point of the middle of a widget's object, origin bottom left.
    engine::Vec2 screen_of(const engine::Object& o) {
        const ui::Widget* w = o.get_component<ui::Widget>();
        const engine::Rect r = w->world_rect();
        const engine::Vec3 s =
            w->ui_root()->camera()->world_to_screen_point({r.x + r.width / 2, r.y + r.height / 2, o.position().z});
        return {s.x, s.y};
    }

    // Presses the object (one untimed frame), then releases it and times the frame of the
    // release, the one in which the click acts and the next screen is drawn.
    double timed_tap(const engine::Object& o) {
        const engine::Vec2 p = screen_of(o);
        runner->input().queue(engine::InputEvent::mouse_move(p));
        runner->input().queue(engine::InputEvent::mouse_down(p));
        runner->step();
        runner->input().queue(engine::InputEvent::mouse_up(p));
        const auto start = std::chrono::steady_clock::now();
        runner->step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

engine::Object* on_screen(GameNavigationController& nav, GameState s, const char* path) {
    BasePanel* panel = nav.VisiblePanel(s);
    return panel ? panel->object().find_child(std::string("Content/") + path) : nullptr;
}

void open_by_tap(benchmark::State& state, bool picture_grid) {
    engine::log::Capture quiet;
    MenuApp app;
    if (!app.runner) {
        state.SkipWithError(app.why.c_str());
        return;
    }
    const GameState from = picture_grid ? GameState::CategoryScene : GameState::MainMenu;
    const GameState to = picture_grid ? GameState::ImageSelection : GameState::SelectionScene;
    if (picture_grid) {
        app.nav().PushPanel(GameState::SelectionScene);
        app.nav().PushPanel(GameState::CategoryScene);
        app.runner->step();
    }
    for (auto _ : state) {
        engine::Object* button = on_screen(app.nav(), from, picture_grid ? "Items/03" : "Play");
        if (!button) {
            state.SkipWithError("the button to tap is not on screen");
            return;
        }
        state.SetIterationTime(app.timed_tap(*button));
        if (!app.nav().VisiblePanel(to)) {
            state.SkipWithError("the tap did not open the panel");
            return;
        }
        app.nav().PopMenu();
        app.runner->step();
        quiet.clear();
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kGridOpenName, open_by_tap, true)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kPanelOpenName, open_by_tap, false)->UseManualTime()->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
