// Opening the picture grid: in a running headless app at the category grid, the frame in
// which a tap on a category is released — the click, the push, the copy of the picture panel
// with its six sets of twelve, their binding, and the frame drawn with the grid on it. For
// scale, the same for a tap that opens the light mode-choice panel from the main menu.

#include <benchmark/benchmark.h>

#include "app/game_navigation_controller.h"
#include "bench/bench_names.h"
#include "bench/menu_app.h"
#include "engine/core/log.h"

namespace chromble::bench {

namespace {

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
        if (!app.timed_tap(state, on_screen(app.nav(), from, picture_grid ? "Items/03" : "Play"))) return;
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
