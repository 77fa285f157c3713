// chromble-soak: the headless app through its real scenes under random input for EVENTS
// events, then a report: how far it got, what it logged, and how the heap moved between the
// first and the last tenth of the run (heap_watch.h: what fails it). Crashes and sanitizer reports end the process itself
// (scripts/soak runs it under the sanitizer build and reads its output).
//
// Usage: chromble-soak [EVENTS] [--seed N] [--size WxH] [--draw-every N] [--shots DIR]
// --draw-every N draws only every Nth frame (the short soak of the test suite: drawing is
// most of a sanitizer build's frame). --shots writes the frame at every tenth of the run to
// DIR/soak-<n>.png, to see where the monkey was.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "main/all_components.h"
#include "main/sandboxed_run.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/input/script_player.h"
#include "engine/io/png.h"
#include "engine/runner.h"
#include "soak/heap_watch.h"
#include "soak/monkey.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    long events = 100000;
    std::uint64_t seed = 1;
    engine::FrameSize size{480, 300};
    int draw_every = 1;
    fs::path shots;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        char* end = nullptr;
        if (a == "--seed" && i + 1 < argc) {
            o.seed = std::strtoull(argv[++i], &end, 10);
        } else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &o.size.width, &o.size.height) != 2 || o.size.width < 16 ||
                o.size.height < 16)
                return false;
        } else if (a == "--draw-every" && i + 1 < argc) {
            o.draw_every = std::atoi(argv[++i]);
            if (o.draw_every < 1) return false;
        } else if (a == "--shots" && i + 1 < argc) {
            o.shots = argv[++i];
        } else if (!a.empty() && a[0] != '-') {
            o.events = std::strtol(argv[i], &end, 10);
            if (!end || *end || o.events < 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

std::unique_ptr<engine::Runner> start_app(const Options& o, const fs::path& scratch) {
    engine::RunOptions options;
    options.size = o.size;
    auto runner = chromble::StartSandboxedApp(options, scratch);
    if (o.draw_every > 1)
        runner->set_scene_drawer([app = runner.get(), every = o.draw_every, frame = 0](engine::World& world,
                                                                                   engine::FrameBuffer& f) mutable {
            if (frame++ % every == 0) app->scene_renderer().draw(world, f);
        });
    return runner;
}

double mib(double bytes) { return bytes / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: chromble-soak [EVENTS] [--seed N] [--size WxH] [--draw-every N] [--shots DIR]\n");
        return 2;
    }
    chromble::register_all_components(engine::component_registry());

    constexpr int batch_events = 100;  // one heap sample per batch
    const auto started = std::chrono::steady_clock::now();
    const chromble::ScratchFolder scratch(fs::temp_directory_path(), "chromble-soak");
    soak::Monkey monkey(o.seed, o.size.width, o.size.height);
    soak::HeapWatch heap(static_cast<std::size_t>(o.events / batch_events + 2));
    std::map<std::string, int> stops;
    std::map<int, long> scene_frames;  // frames spent in each scene
    std::map<std::string, long> errors, warnings;  // distinct lines, the first few kinds only
    long error_lines = 0, warning_lines = 0, frames = 0, done = 0;
    int runs = 1;
    int next_progress = 1;

    engine::log::Capture log;
    auto count_log = [&] {
        for (const engine::log::Entry& e : log.entries()) {
            if (e.level == engine::log::Level::Error) {
                ++error_lines;
                if (errors.size() < 12 || errors.count(e.message)) ++errors[e.message];
            } else if (e.level == engine::log::Level::Warning) {
                ++warning_lines;
                if (warnings.size() < 12 || warnings.count(e.message)) ++warnings[e.message];
            }
        }
        log.clear();
    };

    auto app = start_app(o, scratch.path());
    std::vector<engine::ScriptCommand> commands;
    while (done < o.events) {
        commands.clear();
        done += monkey.add_events(static_cast<int>(std::min<long>(batch_events, o.events - done)), commands);
        engine::ScriptPlayer player(engine::Script{"monkey", commands});
        while (!player.finished()) {
            player.advance(app->input(), engine::HeadlessBackend::default_frame_time, o.size.height);
            ++frames;
            const bool running = app->step();
            ++scene_frames[app->world().scene()];
            if (!running) {
                // The app ended its run (quit from the menu): a child opens it again.
                ++stops[std::string(app->stop_reason() == engine::Runner::Stop::QuitRequested ? "quit" : "other")];
                app.reset();
                chromble::ResetAppSingletons();
                app = start_app(o, scratch.path());
                ++runs;
            }
        }
        count_log();
        heap.sample();
        if (done * 10 >= o.events * next_progress) {
            if (!o.shots.empty()) {
                const engine::FrameBuffer& f = app->frame();
                std::error_code ec;
                fs::create_directories(o.shots, ec);
                engine::write_png(o.shots / ("soak-" + std::to_string(next_progress) + ".png"),
                                  {f.data(), f.byte_size()}, f.width(), f.height());
            }
            std::fprintf(stderr, "soak: %ld/%ld events, %ld frames, heap %.1f MiB\n", done, o.events, frames,
                         mib(static_cast<double>(soak::heap_bytes())));
            ++next_progress;
        }
    }
    app.reset();
    count_log();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const double first = heap.first_tenth(), last = heap.last_tenth();
    const double climb = static_cast<double>(heap.last_tenth_peak()) - static_cast<double>(heap.first_half_peak());
    // The first visit of a heavy screen late in a short run may raise the mark this much.
    const double allowed = std::max(16.0 * 1024 * 1024, 0.1 * static_cast<double>(heap.first_half_peak()));
    std::printf("soak: %ld events in %ld frames, %.1f s, %d run%s of the app", done, frames, seconds, runs,
                runs == 1 ? "" : "s");
    for (const auto& [why, n] : stops) std::printf(", %d ended by %s", n, why.c_str());
    std::printf("\nsoak: frames per scene:");
    for (const auto& [scene, n] : scene_frames) std::printf(" %d: %ld", scene, n);
    std::printf("\nsoak: log: %ld error lines, %ld warning lines\n", error_lines, warning_lines);
    for (const auto& [line, n] : errors) std::printf("soak:   %6ld x [error] %s\n", n, line.c_str());
    for (const auto& [line, n] : warnings) std::printf("soak:   %6ld x [warning] %s\n", n, line.c_str());
    std::printf("soak: heap: first tenth %.1f MiB, last tenth %.1f MiB (growth %+.2f MiB), peak %.1f MiB, %zu samples\n",
                mib(first), mib(last), mib(last - first), mib(static_cast<double>(heap.peak())), heap.samples());
    std::printf("soak: heap high-water: first half %.1f MiB, last tenth %.1f MiB (climb %+.2f MiB, allowed %.1f)\n",
                mib(static_cast<double>(heap.first_half_peak())), mib(static_cast<double>(heap.last_tenth_peak())),
                mib(climb), mib(allowed));
    if (climb > allowed) {
        std::printf("soak: FAILED: the heap's high-water mark rose by %.1f MiB in the second half\n", mib(climb));
        return 1;
    }
    std::printf("soak: passed\n");
    return 0;
}
