// Opening the app: the real executable started headless until its first drawn frame, timed
// from the outside: from just before the process starts to its report, after that frame's
// present, on a pipe (--first-frame-fd). It stops after that frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_names.h"
#include "bench/child_run.h"

namespace chromble::bench {

namespace {

void app_first_frame(benchmark::State& state) {
    const std::string data = make_temp_dir("chromble-bench-launch");
    if (data.empty()) {
        state.SkipWithError("cannot make a temporary data folder");
        return;
    }
    const std::string log = data + "/app.log";
    for (auto _ : state) {
        const ChildRun run = run_child_reporting({app_path(), "--headless", "--frames", "1", "--data-dir", data,
                                                  "--first-frame-fd", std::to_string(kReportFd)},
                                                 log);
        if (!run.error.empty()) {
            state.SkipWithError(("app run failed (" + run.error + "), see " + log).c_str());
            return;
        }
        state.SetIterationTime(run.report_seconds);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kLaunchName, app_first_frame)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
