// Whole frames of the running app, each measured in a process of its own: a painting frame of the
// colouring screen (reached by tapping through the app, round brush) end
// to end (input, paint, upload, render, present) on the headless backend at two sizes, on all
// cores and on two (taskset); and in a window under Xvfb, the time from starting the process
// to its first frame shown in the window (and to its exit after that one frame) and the CPU an
// idle window takes.

#include "bench/frame_loops.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "main/all_components.h"
#include "bench/bench_names.h"
#include "bench/child_run.h"
#include "canvas/pigmora.h"
#include "engine/core/log.h"
#include "engine/render/screen_target.h"
#include "engine/runner.h"

namespace chromble::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Lines "sample <ns>" a probe wrote into its log.
std::vector<double> read_samples(const std::string& log) {
    std::vector<double> out;
    std::ifstream in(log);
    std::string word;
    double ns = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        if (fields >> word >> ns && word == "sample") out.push_back(ns);
    }
    return out;
}

// CPU time of every thread of a process so far, in nanoseconds (the scheduler's own count).
double cpu_ns(int pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double on_cpu = 0;
        if (in >> on_cpu) total += on_cpu;
    }
    return total;
}

void stop(int pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

// Taps what `path` names, as a finger would, and lets the screen settle.
bool press(engine::Runner& runner, std::string_view path) {
    const engine::ScreenTargetResult r = engine::locate_on_screen(runner.world(), path);
    if (!r) {
        std::printf("error %s\n", r.message.c_str());
        return false;
    }
    engine::Input& input = runner.input();
    input.queue(engine::InputEvent::mouse_move(r.target->point));
    input.queue(engine::InputEvent::mouse_down(r.target->point));
    runner.step();
    input.queue(engine::InputEvent::mouse_up(r.target->point));
    for (int i = 0; i < 90; ++i) runner.step();
    return true;
}

int frame_probe_main(const std::string& mode, int width, int height, int repetitions, int frames) {
    engine::log::Capture quiet;
    const std::string data = make_temp_dir("chromble-bench-probe");
    register_all_components(engine::component_registry());
    engine::RunOptions options;
    options.headless = true;
    options.size = {width, height};
    options.first_scene = 0;
    options.data_dir = data;
    engine::Runner::Created created = engine::Runner::create(options);
    if (!created.runner) return 1;
    engine::Runner& runner = *created.runner;
    for (int i = 0; i < 30; ++i) runner.step();
    // The colouring screen of the app, as a child reaches it, with the round brush: the frame
    // then costs what it costs with every panel, button and pop-up of that screen around the page.
    for (const char* path : {"Gate/Accept", "MainMenu/Content/Play", "SelectionScene/Content/Coloring",
                             "CategorySelection/Content/Items/01", "ImageSelection/Content/Animals/01", "Tools/brush"})
        if (!press(runner, path)) return 1;
    const Pigmora* canvas = runner.world().find_first<Pigmora>();
    if (canvas == nullptr || !canvas->ready()) return 1;
    const std::vector<std::uint8_t> before = canvas->pixels();

    // A fast zig-zag stroke over the picture, which fills the screen's height in the middle.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = w / 2 - 0.28f * h, right = w / 2 + 0.28f * h, bottom = 0.1f * h, top = 0.9f * h;
    const float step = 0.015f * h;  // about 12 pixels a frame at 800 rows
    float x = left, y = bottom, dx = step;
    engine::Input& input = runner.input();
    const bool paint = mode == "paint";
    if (paint) {
        input.queue(engine::InputEvent::mouse_move({x, y}));
        input.queue(engine::InputEvent::mouse_down({x, y}));
        runner.step();
    } else {
        for (int i = 0; i < 30; ++i) runner.step();
    }
    for (int r = 0; r < repetitions; ++r) {
        double total = 0;
        for (int f = 0; f < frames; ++f) {
            if (paint) {
                x += dx;
                if (x > right || x < left) {
                    dx = -dx;
                    x += 2 * dx;
                    y += 3 * step;
                    if (y > top) y = bottom;
                }
                input.queue(engine::InputEvent::mouse_move({x, y}));
            }
            const auto start = Clock::now();
            runner.step();
            total += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        }
        std::printf("sample %.1f\n", total / frames);
        std::fflush(stdout);
    }
    // Proof that the frames painted: the pixels the stroke changed.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); i += 4) changed += std::memcmp(&before[i], &canvas->pixels()[i], 4) != 0;
    std::printf("painted %zu\n", changed);
    created.runner.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}

void measure_frame_loops(std::map<std::string, Sample>& samples) {
    const std::string folder = make_temp_dir("chromble-bench-loops");
    const bool have_taskset = fs::exists("/usr/bin/taskset") || fs::exists("/bin/taskset");
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{2560, 1600}}) {
        for (bool two : {false, true}) {
            Sample& sample = samples[loop_paint_name(w, h, two)];
            if (two && !have_taskset) {
                sample.error = "taskset is not installed";
                continue;
            }
            std::vector<std::string> argv;
            if (two) argv = {"taskset", "-c", "0,1"};
            for (const std::string& a : {bench_path(), std::string("--frame-probe"), std::string("paint"),
                                         std::to_string(w), std::to_string(h), std::string("15"), std::string("40")})
                argv.push_back(a);
            const std::string log = folder + "/paint-" + std::to_string(w) + (two ? "-two" : "-all") + ".log";
            const ChildRun run = run_child(argv, log);
            sample.ns = read_samples(log);
            if (!run.error.empty() || sample.ns.empty()) sample.error = "probe failed (" + run.error + "), log " + log;
            std::fputc('.', stderr);
        }
    }
}

void measure_window(std::map<std::string, Sample>& samples) {
    Sample& start_sample = samples[kWindowStartName];
    Sample& idle_sample = samples[kIdleWindowName];
    const char* xvfb = fs::exists("/usr/bin/Xvfb") ? "/usr/bin/Xvfb" : nullptr;
    if (xvfb == nullptr) {
        start_sample.error = idle_sample.error = "Xvfb is not installed";
        return;
    }
    int display = 0;
    for (int n = 71; n < 100 && display == 0; ++n) {
        const std::string x = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + x) && !fs::exists("/tmp/.X" + x + "-lock")) display = n;
    }
    const std::string folder = make_temp_dir("chromble-bench-window");
    if (display == 0 || folder.empty()) {
        start_sample.error = idle_sample.error = "no free display number or temporary folder";
        return;
    }
    const std::string name = ":" + std::to_string(display);
    std::string error;
    const int server = start_child({xvfb, name, "-screen", "0", "1400x900x24", "-nolisten", "tcp"}, folder + "/xvfb.log",
                                   {}, error);
    for (int i = 0; i < 100 && server != 0 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (server == 0 || !fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) {
        start_sample.error = idle_sample.error = "Xvfb did not start (" + error + ")";
        stop(server);
        return;
    }
    const std::vector<std::string> env{"DISPLAY=" + name};
    const std::string log = folder + "/app.log";

    // From just before the process starts to the moment it says, after its first present, that
    // the frame is in the window (the bench reads the report as it comes); then the same run
    // until the process has ended.
    Sample& exit_sample = samples[kWindowStartExitName];
    for (int i = 0; i < 7; ++i) {
        const ChildRun run = run_child_reporting(
            {app_path(), "--frames", "1", "--data-dir", folder, "--first-frame-fd", std::to_string(kReportFd)}, log,
            env);
        if (!run.error.empty()) {
            start_sample.error = exit_sample.error = "app run failed (" + run.error + "), log " + log;
            break;
        }
        start_sample.ns.push_back(run.report_seconds * 1e9);
        exit_sample.ns.push_back(run.seconds * 1e9);
        std::fputc('.', stderr);
    }

    // Left alone on its first screen: CPU time per second of wall time, after it settles.
    const int app = start_child({app_path(), "--data-dir", folder}, log, env, error);
    if (app == 0) {
        idle_sample.error = error;
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        for (int i = 0; i < 5; ++i) {
            const double cpu0 = cpu_ns(app);
            const auto t0 = Clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            idle_sample.ns.push_back((cpu_ns(app) - cpu0) / seconds);
            std::fputc('.', stderr);
        }
        stop(app);
    }
    stop(server);
    if (start_sample.error.empty() && idle_sample.error.empty()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

}  // namespace chromble::bench
