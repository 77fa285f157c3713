#pragma once
// A headless app on scene 1 for the length of one benchmark, and taps on its widgets timed by
// the frame in which they act.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "main/all_components.h"
#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "bench/bench_pictures.h"
#include "bench/child_run.h"
#include "engine/render/screen_target.h"
#include "engine/runner.h"
#include "main/app_singletons.h"
#include "pictures/picture_store.h"

namespace chromble::bench {

// The app's singletons keep their instance in statics; this app must not find the canvas
// benchmark's (which lives on in the same process), nor leave it a quitting flag.
inline void forget_singletons() { ResetAppSingletons(); }

// A headless app on scene 1 for the length of one benchmark.
struct MenuApp {
    std::unique_ptr<engine::Runner> runner;
    std::string data, why;
    bool own_data = true;

    // `data_dir`: a prepared data folder to run on (kept); empty for a fresh one of its own.
    explicit MenuApp(std::string data_dir = {}) : data(std::move(data_dir)), own_data(data.empty()) {
        if (!std::filesystem::exists(std::filesystem::path(asset_root()) / "Thumbnails" / "1" / "1.png")) {
            why = "assets/Thumbnails is not built (scripts/content)";
            return;
        }
        if (own_data) data = make_temp_dir("chromble-bench-grid");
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
        if (own_data && !data.empty()) std::filesystem::remove_all(data, ec);
    }

    GameNavigationController& nav() { return *GameNavigationController::Instance(); }

    // Where a tap on the object lands (origin bottom left), as a press by its path would;
    // nothing when it cannot be placed.
    std::optional<engine::Vec2> screen_of(const engine::Object& o) {
        const engine::ScreenTargetResult r = engine::locate_object_on_screen(runner->world(), o);
        if (!r) return std::nullopt;
        return r.target->point;
    }

    // Runs untimed frames until `seconds` of the world's unscaled time have passed.
    void wait(double seconds) {
        const engine::Clock& clock = runner->world().time();
        const double until = clock.unscaled_time() + seconds;
        while (clock.unscaled_time() < until) runner->step();
    }

    // Presses the object (one untimed frame), then releases it and times the frame of the
    // release, the one in which the click acts and the next screen is drawn. The UI lets a
    // second press at one spot through only after its double-tap time, so repeated taps
    // first wait that out, untimed.
    // A negative figure: the object could not be placed.
    double timed_tap(const engine::Object& o) {
        wait(0.4);
        const std::optional<engine::Vec2> at = screen_of(o);
        if (!at) return -1.0;
        const engine::Vec2 p = *at;
        runner->input().queue(engine::InputEvent::mouse_move(p));
        runner->input().queue(engine::InputEvent::mouse_down(p));
        runner->step();
        runner->input().queue(engine::InputEvent::mouse_up(p));
        const auto start = std::chrono::steady_clock::now();
        runner->step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // A timed tap on `button` as the benchmark's iteration time; false, with the benchmark
    // skipped and why, when there is no button or it cannot be placed.
    bool timed_tap(benchmark::State& state, const engine::Object* button) {
        if (!button) {
            state.SkipWithError("the button to tap is not on screen");
            return false;
        }
        const double seconds = timed_tap(*button);
        if (seconds < 0) {
            state.SkipWithError("the button to tap cannot be placed on screen");
            return false;
        }
        state.SetIterationTime(seconds);
        return true;
    }
};

inline engine::Object* on_screen(GameNavigationController& nav, GameState s, const char* path) {
    BasePanel* panel = nav.VisiblePanel(s);
    return panel ? panel->object().find_child(std::string("Content/") + path) : nullptr;
}

}  // namespace chromble::bench
