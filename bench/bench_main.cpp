// chromble-bench: runs every benchmark, measures the memory of a painting run of the app, and
// prints one table of medians and ratios.
//
//   chromble-bench [--no-memory] [--no-app-runs] [Google Benchmark flags, e.g. --benchmark_repetitions=15]
//
// --no-app-runs leaves out the figures taken from runs of the app in child processes (whole
// frames, the window under Xvfb). The bench also runs itself as a small helper in those
// children (--measure-child, --frame-probe).
//
// Runs of one benchmark are collected per repetition and their median is taken here, so the
// table needs no aggregate output from the library.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/child_run.h"
#include "bench/frame_loops.h"
#include "bench/results_table.h"
#include "bench/undo_bench.h"

namespace chromble::bench {

namespace {

class MedianCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override {
        cpu_ = context.cpu_info.num_cpus;
        mhz_ = context.cpu_info.cycles_per_second / 1e6;
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            Sample& sample = samples_[run.run_name.function_name];
            if (run.error_occurred) {
                sample.error = run.error_message;
                continue;
            }
            const double per_unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            sample.ns.push_back(run.GetAdjustedRealTime() / per_unit * 1e9);
            std::fputc('.', stderr);
        }
        std::fflush(stderr);
    }

    void Finalize() override { std::fputc('\n', stderr); }

    const std::map<std::string, Sample>& samples() const { return samples_; }
    int cpus() const { return cpu_; }
    double mhz() const { return mhz_; }

private:
    std::map<std::string, Sample> samples_;
    int cpu_ = 0;
    double mhz_ = 0.0;
};

std::string cpu_model() {
    std::FILE* f = std::fopen("/proc/cpuinfo", "r");
    if (f == nullptr) return "unknown CPU";
    char line[512];
    std::string model = "unknown CPU";
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "model name", 10) == 0) {
            const char* colon = std::strchr(line, ':');
            if (colon != nullptr) {
                model = colon + 1;
                while (!model.empty() && (model.front() == ' ' || model.front() == '\t')) model.erase(0, 1);
                while (!model.empty() && (model.back() == '\n' || model.back() == ' ')) model.pop_back();
            }
            break;
        }
    }
    std::fclose(f);
    return model;
}

// Peak resident memory of the app opening its canvas and painting a few strokes, headless:
// the median of three runs.
void measure_memory(RunFacts& facts) {
    const std::string script = source_dir() + "/bench/paint-run.txt";
    const std::string data = make_temp_dir("chromble-bench-memory");
    if (data.empty()) {
        facts.memory_note = "not measured: cannot make a temporary data folder";
        return;
    }
    const std::string log = data + "/app.log";
    std::vector<long> peaks;
    for (int i = 0; i < 3; ++i) {
        const ChildRun run =
            run_child_measured({app_path(), "--headless", "--script", script, "--data-dir", data}, log);
        if (!run.error.empty()) {
            facts.memory_note = "not measured: the app run failed (" + run.error + "); log kept in " + log;
            return;
        }
        peaks.push_back(run.max_rss_kb);
    }
    std::sort(peaks.begin(), peaks.end());
    facts.memory_kb = peaks[1];
    facts.memory_note =
        "median of 3 runs of `chromble --headless --script bench/paint-run.txt` (the child's own peak, from a "
        "helper that forks it)";
    if (!std::filesystem::exists(std::filesystem::path(asset_root()) / "Drawings" / "1" / "1.png")) {
        facts.memory_note += "; the outline pictures are not built (scripts/content), so its canvas had no outline";
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

// The 1, 5 and 15 minute load averages, as /proc/loadavg gives them.
std::string load_average() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (f == nullptr) return "unknown";
    double one = 0, five = 0, fifteen = 0;
    const int got = std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen);
    std::fclose(f);
    if (got != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

}  // namespace

}  // namespace chromble::bench

int main(int argc, char** argv) {
    using namespace chromble::bench;
    // libmypaint parallelises tile work with OpenMP; the peer runs single-threaded like ours.
    omp_set_num_threads(1);

    // The helper roles this program plays in its own child processes.
    if (argc >= 4 && std::strcmp(argv[1], "--measure-child") == 0 && std::strcmp(argv[3], "--") == 0 && argc > 4)
        return measured_child_main(argv[2], argv + 4);
    if (argc == 7 && std::strcmp(argv[1], "--frame-probe") == 0)
        return frame_probe_main(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));

    bool memory = true;
    bool app_runs = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-memory") == 0) {
            memory = false;
            continue;
        }
        if (std::strcmp(argv[i], "--no-app-runs") == 0) {
            app_runs = false;
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    const std::string load_before = load_average();
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    RunFacts facts;
    facts.cores = std::thread::hardware_concurrency();
    facts.cpu = cpu_model();
    facts.compiler = CHROMBLE_BENCH_COMPILER;
    facts.build_flags = CHROMBLE_BENCH_FLAGS;
    const BenchPictures& pictures = bench_pictures();
    facts.picture_source = pictures.source;
    facts.picture_note = std::to_string(pictures.area_count) + " paper areas; seeds: ";
    for (const FillScene& s : pictures.scenes) {
        facts.picture_note += s.name + " (" + std::to_string(s.seed.x) + "," + std::to_string(s.seed.y) + ") ";
    }
    facts.undo_bytes = static_cast<long>(thirty_undo_steps_bytes());
    if (memory) measure_memory(facts);
    std::map<std::string, Sample> samples = collector.samples();
    if (app_runs) {
        measure_frame_loops(samples);
        measure_window(samples);
        std::fputc('\n', stderr);
    }

    facts.load = "load average (1, 5, 15 min) " + load_before + " at the start, " + load_average() + " at the end, on " +
                 std::to_string(facts.cores) + " cores";
    print_table(samples, facts);
    benchmark::Shutdown();
    return 0;
}
