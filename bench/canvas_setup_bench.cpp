// Creating a canvas: the canvas scene 2 (the canvas over the outline picture Drawings/1/1)
// loaded afresh in a running app on the headless backend, through its first frame: the
// creation handler's mask read, buffers, quad and texture, then the first-frame handler, the
// frame's input, upload and drawing. For scale, a steady frame of the same scene.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "main/all_components.h"
#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "bench/child_run.h"
#include "canvas/pigmora.h"
#include "engine/core/log.h"
#include "engine/runner.h"

namespace chromble::bench {

namespace {

// The running app on the headless backend that has opened the canvas scene 2, shared by every run of
// these benchmarks: the app state is a process-wide singleton that takes the end of its
// first World for the end of the run, so a process holds one app, as the real one does.
// Its runner is null, with `why` set, when the app cannot start or the scene holds no set-up
// canvas.
struct CanvasApp {
    std::unique_ptr<engine::Runner> runner;
    std::string why;
    std::string data;  // the app's temporary data folder

    CanvasApp() = default;
    CanvasApp(const CanvasApp&) = delete;
    CanvasApp& operator=(const CanvasApp&) = delete;
    ~CanvasApp() {
        runner.reset();
        std::error_code ec;
        if (!data.empty()) std::filesystem::remove_all(data, ec);
    }
};

void open_canvas_app(CanvasApp& a) {
    // Without the built pictures the canvas would open without its outline: another figure.
    if (!std::filesystem::exists(std::filesystem::path(asset_root()) / "Drawings" / "1" / "1.png")) {
        a.why = "assets/Drawings/1/1.png is not built (scripts/content)";
        return;
    }
    a.data = make_temp_dir("chromble-bench-canvas");
    if (a.data.empty()) {
        a.why = "cannot make a temporary data folder";
        return;
    }
    chromble::register_all_components(engine::component_registry());
    engine::RunOptions options;
    options.headless = true;
    options.first_scene = 2;
    options.data_dir = a.data;
    engine::Runner::Created created = engine::Runner::create(options);
    if (!created.runner) {
        a.why = "the headless app could not start";
        return;
    }
    // The first scene is read at the end of the first frame; allow a few frames for it.
    const Pigmora* canvas = nullptr;
    for (int frame = 0; frame < 5 && (canvas == nullptr || !canvas->ready()); ++frame) {
        created.runner->step();
        canvas = created.runner->world().find_first<Pigmora>();
    }
    if (canvas == nullptr || !canvas->ready()) {
        a.why = "scene 2 has no canvas that finished its set-up";
        return;
    }
    a.runner = std::move(created.runner);
}

CanvasApp& canvas_app() {
    static CanvasApp app;
    static const bool opened = (open_canvas_app(app), true);
    (void)opened;
    return app;
}

// A frame of the open canvas scene after World::mark_changed(): everything is drawn again (what
// a camera change, a resize or a scene load costs on top of their own work).
void canvas_full_redraw(benchmark::State& state) {
    engine::log::Capture quiet;
    CanvasApp& app = canvas_app();
    if (!app.runner) {
        state.SkipWithError(app.why.c_str());
        return;
    }
    engine::Runner& runner = *app.runner;
    for (auto _ : state) {
        runner.world().mark_changed();
        runner.step();
        quiet.clear();
    }
    if (runner.scene_renderer().redrawn().empty()) state.SkipWithError("the frame drew nothing");
}

void canvas_first_frame(benchmark::State& state, bool reload) {
    engine::log::Capture quiet;  // the app's log lines would drown the progress output
    CanvasApp& app = canvas_app();
    if (!app.runner) {
        state.SkipWithError(app.why.c_str());
        return;
    }
    engine::Runner& runner = *app.runner;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (reload) {
            runner.world().load_scene(2);
            runner.step();  // the old scene's last frame; the new one is created at its end
        }
        runner.step();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        quiet.clear();
    }
    const Pigmora* canvas = runner.world().find_first<Pigmora>();
    if (canvas == nullptr || !canvas->ready()) state.SkipWithError("the reloaded scene's canvas is not set up");
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kCanvasSetupName, canvas_first_frame, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kFullRedrawName, canvas_full_redraw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kSteadyFrameName, canvas_first_frame, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
