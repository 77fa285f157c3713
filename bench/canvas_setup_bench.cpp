// Creating a canvas: the app's scene 1 (the canvas over the outline picture Drawings/1/1)
// loaded afresh in a running app on the headless backend, through its first frame: the
// creation handler's mask read, buffers, quad and texture, then the first-frame handler, the
// frame's input, upload and drawing. For scale, a steady frame of the same scene.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/app_components.h"
#include "bench/bench_names.h"
#include "bench/child_run.h"
#include "canvas/pigmora.h"
#include "canvas/pigmora_components.h"
#include "engine/core/log.h"
#include "engine/runner.h"

namespace chromble::bench {

namespace {

// A running app on the headless backend that has opened scene 1; null, with `why` set, when
// it cannot start or the scene holds no canvas.
std::unique_ptr<engine::Runner> open_canvas_scene(const std::string& data_dir, std::string& why) {
    chromble::register_app_components(engine::component_registry());
    chromble::register_canvas_components(engine::component_registry());
    engine::RunOptions options;
    options.headless = true;
    options.first_scene = 1;
    options.data_dir = data_dir;
    engine::Runner::Created created = engine::Runner::create(options);
    if (!created.runner) {
        why = "the headless app could not start";
        return nullptr;
    }
    created.runner->step();
    created.runner->step();
    const Pigmora* canvas = created.runner->world().find_first<Pigmora>();
    if (canvas == nullptr || !canvas->ready()) {
        why = "scene 1 has no canvas that finished its set-up";
        return nullptr;
    }
    return std::move(created.runner);
}

void canvas_first_frame(benchmark::State& state, bool reload) {
    engine::log::Capture quiet;  // the app's log lines would drown the progress output
    const std::string data = make_temp_dir("chromble-bench-canvas");
    std::string why;
    std::unique_ptr<engine::Runner> runner = data.empty() ? nullptr : open_canvas_scene(data, why);
    if (!runner) {
        state.SkipWithError(data.empty() ? "cannot make a temporary data folder" : why.c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (reload) {
            runner->world().load_scene(1);
            runner->step();  // the old scene's last frame; the new one is created at its end
        }
        runner->step();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        quiet.clear();
    }
    if (reload) {
        const Pigmora* canvas = runner->world().find_first<Pigmora>();
        if (canvas == nullptr || !canvas->ready()) state.SkipWithError("the reloaded scene's canvas is not set up");
    }
    runner.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kCanvasSetupName, canvas_first_frame, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kSteadyFrameName, canvas_first_frame, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
