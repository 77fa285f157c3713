// Whole frames of the running app, each measured in a process of its own (frame_probe.cpp):
// painting frames of the colouring screen (round brush), fill-drag frames that change nothing
// and fill-tap frames, headless at several sizes and on all cores or two (taskset); and under
// Xvfb, in a real window: the same frames' CPU, the start to the first frame shown (warm, and
// cold with the page cache dropped), the CPU an idle window takes on the gate, the main menu and
// the colouring screen, and the memory peak of a painting run.

#include "bench/frame_loops.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "bench/bench_names.h"
#include "bench/child_run.h"

namespace chromble::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Lines "<key> <ns>" a probe wrote into its log.
std::vector<double> read_samples(const std::string& log, const std::string& key = "sample") {
    std::vector<double> out;
    std::ifstream in(log);
    std::string word;
    double ns = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        if (fields >> word >> ns && word == key) out.push_back(ns);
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

// The probe's first "error ..." line, for the table.
std::string probe_error(const std::string& log) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("error ", 0) == 0) return line.substr(6);
    return {};
}

// One probe run into `sample` (for taps also the fill alone into `fill` and the redraw of its
// rectangle alone into `redraw`).
void run_probe(const std::vector<std::string>& prefix, const std::string& mode, int w, int h, int repetitions,
               int frames, const std::vector<std::string>& env, const std::string& log, Sample& sample,
               Sample* fill = nullptr, Sample* redraw = nullptr) {
    // A probe that hangs (a window waiting for an event that never comes) fails its row.
    std::vector<std::string> argv;
    if (fs::exists("/usr/bin/timeout")) argv = {"/usr/bin/timeout", "300"};
    argv.insert(argv.end(), prefix.begin(), prefix.end());
    for (const std::string& a : {bench_path(), std::string("--frame-probe"), mode, std::to_string(w),
                                 std::to_string(h), std::to_string(repetitions), std::to_string(frames)})
        argv.push_back(a);
    const ChildRun run = run_child(argv, log, env);
    sample.ns = read_samples(log);
    if (fill) fill->ns = read_samples(log, "fill");
    if (redraw) redraw->ns = read_samples(log, "redraw");
    const std::string said = probe_error(log);
    if (!said.empty()) sample.error = said + " (log " + log + ")";
    else if (!run.error.empty() || sample.ns.empty()) sample.error = "probe failed (" + run.error + "), log " + log;
    for (Sample* part : {fill, redraw})
        if (part && part->ns.empty()) part->error = sample.error.empty() ? "no figure, log " + log : sample.error;
    std::fputc('.', stderr);
}

bool have_taskset() { return fs::exists("/usr/bin/taskset") || fs::exists("/bin/taskset"); }

// Writes back and drops the page cache, as after a boot: the next start reads from the disk
// whatever no running process keeps mapped. Empty on success, else why it cannot (it takes root,
// and a container may refuse it).
std::string drop_page_cache() {
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return std::string("/proc/sys/vm/drop_caches cannot be opened (") + std::strerror(errno) + ")";
    const bool written = ::write(fd, "3\n", 2) == 2;
    const int error = errno;
    ::close(fd);
    if (!written) return std::string("the page cache cannot be dropped (") + std::strerror(error) + ")";
    return {};
}

}  // namespace

void measure_frame_loops(std::map<std::string, Sample>& samples) {
    const std::string folder = make_temp_dir("chromble-bench-loops");
    const bool taskset = have_taskset();
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{2560, 1600}}) {
        for (bool two : {false, true}) {
            Sample& sample = samples[loop_paint_name(w, h, two)];
            if (two && !taskset) {
                sample.error = "taskset is not installed";
                continue;
            }
            const std::vector<std::string> prefix =
                two ? std::vector<std::string>{"taskset", "-c", "0,1"} : std::vector<std::string>{};
            const std::string log = folder + "/paint-" + std::to_string(w) + (two ? "-two" : "-all") + ".log";
            run_probe(prefix, "paint", w, h, 15, 40, {}, log, sample);
        }
    }
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{3840, 2160}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        run_probe({}, "filldrag", w, h, 15, 60, {}, folder + "/filldrag-" + size + ".log",
                  samples[loop_name("filldrag", w, h)]);
        const std::string tap = loop_name("filltap", w, h);
        run_probe({}, "filltap", w, h, 15, 6, {}, folder + "/filltap-" + size + ".log", samples[tap],
                  &samples[tap + "/fill_alone"], &samples[tap + "/redraw_alone"]);
        // What a tap may cost: twice the fill plus the redraw of what it filled.
        Sample& budget = samples[tap + "/budget"];
        const Sample& fill = samples[tap + "/fill_alone"];
        const Sample& redraw = samples[tap + "/redraw_alone"];
        if (fill.error.empty() && redraw.error.empty())
            budget.ns.push_back(2 * median_ns(fill) + median_ns(redraw));
        else
            budget.error = fill.error.empty() ? redraw.error : fill.error;
    }
}

namespace {

// Writes a run script that goes from the gate to the colouring screen by object paths and
// paints `strokes` zig-zag strokes over the page with the round brush, at any window size.
std::string write_paint_script(const std::string& folder, int w, int h, int strokes) {
    const std::string path = folder + "/paint-" + std::to_string(w) + "x" + std::to_string(h) + ".txt";
    std::ofstream out(path);
    out << "wait 0.3\n";
    for (const char* p : {"Gate/Accept", "MainMenu/Content/Play", "SelectionScene/Content/Coloring",
                          "CategorySelection/Content/Items/01", "ImageSelection/Content/Animals/01", "Tools/round"})
        out << "press " << p << "\nwait 0.5\n";
    const float left = w / 2.0f - 0.28f * h, right = w / 2.0f + 0.28f * h;
    for (int i = 0; i < strokes; ++i) {
        const float y0 = (0.1f + 0.8f * static_cast<float>(i % 9) / 9.0f) * h;
        const float y1 = (0.1f + 0.8f * static_cast<float>((i + 4) % 9) / 9.0f) * h;
        out << "drag " << left << ' ' << y0 << ' ' << right << ' ' << y1 << " 0.4\n";
        if (i % 10 == 9) out << "press Tools/undo\nwait 0.1\n";
    }
    out << "wait 0.3\nquit\n";
    return path;
}

}  // namespace

void measure_window(std::map<std::string, Sample>& samples) {
    Sample& start_sample = samples[kWindowStartName];
    Sample& cold_sample = samples[kWindowColdStartName];
    Sample& idle_sample = samples[kIdleWindowName];
    const std::vector<Sample*> window_samples{&start_sample,
                                              &cold_sample,
                                              &idle_sample,
                                              &samples[kIdleMenuName],
                                              &samples[kIdleWorkspaceName],
                                              &samples[loop_name("paint-window", 1280, 800)],
                                              &samples[loop_name("filldrag-window", 1280, 800)],
                                              &samples[loop_name("filldrag-window", 3840, 2160)],
                                              &samples[loop_name("filltap-window", 1280, 800)],
                                              &samples[window_memory_name(1280, 800)],
                                              &samples[window_memory_name(3840, 2160)]};
    const auto fail_all = [&](const std::string& why) {
        for (Sample* s : window_samples) s->error = why;
    };
    const char* xvfb = fs::exists("/usr/bin/Xvfb") ? "/usr/bin/Xvfb" : nullptr;
    if (xvfb == nullptr) {
        fail_all("Xvfb is not installed");
        return;
    }
    int display = 0;
    for (int n = 71; n < 100 && display == 0; ++n) {
        const std::string x = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + x) && !fs::exists("/tmp/.X" + x + "-lock")) display = n;
    }
    const std::string folder = make_temp_dir("chromble-bench-window");
    if (display == 0 || folder.empty()) {
        fail_all("no free display number or temporary folder");
        return;
    }
    const std::string name = ":" + std::to_string(display);
    std::string error;
    // Large enough for the 4K window. A desktop's server never resets between two starts of the
    // app; without -noreset Xvfb resets each time its last client leaves, and the next start
    // waited for that (20-30 ms of each start after the first).
    const int server = start_child({xvfb, name, "-screen", "0", "3840x2160x24", "-nolisten", "tcp", "-noreset"},
                                   folder + "/xvfb.log", {}, error);
    for (int i = 0; i < 100 && server != 0 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (server == 0 || !fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) {
        fail_all("Xvfb did not start (" + error + ")");
        stop(server);
        return;
    }
    const std::vector<std::string> env{"DISPLAY=" + name};
    const std::string log = folder + "/app.log";

    // From just before the process starts to the moment it says, after its first present, that
    // the frame is in the window (the bench reads the report as it comes); then the same run
    // until the process has ended.
    // Cold: the same with the page cache dropped before each run; where that is not allowed
    // the row says so rather than show a warm figure.
    const auto starts = [&](Sample& first_frame, Sample& exit, bool cold) {
        for (int i = 0; i < 7; ++i) {
            if (cold) {
                const std::string refused = drop_page_cache();
                if (!refused.empty()) {
                    first_frame.error = exit.error = refused;
                    return;
                }
            }
            const ChildRun run = run_child_reporting(
                {app_path(), "--frames", "1", "--data-dir", folder, "--first-frame-fd", std::to_string(kReportFd)},
                log, env);
            if (!run.error.empty()) {
                first_frame.error = exit.error = "app run failed (" + run.error + "), log " + log;
                return;
            }
            first_frame.ns.push_back(run.report_seconds * 1e9);
            exit.ns.push_back(run.seconds * 1e9);
            std::fputc('.', stderr);
        }
    };
    starts(start_sample, samples[kWindowStartExitName], false);
    starts(cold_sample, samples[kWindowColdStartExitName], true);

    // Left alone: CPU time per second of wall time, after it settles. The gate is the app's
    // own first screen; the menu and the colouring screen are reached by a probe's taps.
    const auto idle_cpu = [&](const std::vector<std::string>& argv, const std::string& child_log, Sample& sample,
                              bool wait_ready) {
        const int pid = start_child(argv, child_log, env, error);
        if (pid == 0) {
            sample.error = error;
            return;
        }
        bool ready = !wait_ready;
        for (int i = 0; i < 300 && !ready; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::ifstream in(child_log);
            for (std::string line; std::getline(in, line) && !ready;) ready = line == "ready";
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        }
        if (!ready) {
            const std::string said = probe_error(child_log);
            sample.error = (said.empty() ? "the probe never reached its screen" : said) + ", log " + child_log;
            stop(pid);
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        for (int i = 0; i < 5; ++i) {
            const double cpu0 = cpu_ns(pid);
            const auto t0 = Clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            sample.ns.push_back((cpu_ns(pid) - cpu0) / seconds);
            std::fputc('.', stderr);
        }
        stop(pid);
    };
    idle_cpu({app_path(), "--data-dir", folder}, log, idle_sample, false);
    for (const auto& [screen, sample_name] :
         {std::pair{"menu", kIdleMenuName}, std::pair{"workspace", kIdleWorkspaceName}}) {
        idle_cpu({bench_path(), "--frame-probe", std::string("sit-") + screen, "1280", "800", "1", "1"},
                 folder + "/sit-" + screen + ".log", samples[sample_name], true);
    }

    // The same frames as headless, in the window: CPU per frame; beside it the other threads'
    // part of it and what waking from the pacing sleep alone costs (see frame_probe.cpp).
    const auto window_probe = [&](const std::string& mode, int w, int h, int frames) {
        const std::string name = loop_name(mode, w, h);
        const std::string probe_log = folder + "/" + mode + "-" + std::to_string(w) + ".log";
        run_probe({}, mode, w, h, 9, frames, env, probe_log, samples[name]);
        for (const auto& [key, part] : {std::pair{"others", "/others"}, std::pair{"floor", "/pacing"}}) {
            Sample& s = samples[name + part];
            s.ns = read_samples(probe_log, key);
            if (s.ns.empty()) s.error = samples[name].error.empty() ? "no figure, log " + probe_log : samples[name].error;
        }
    };
    window_probe("paint-window", 1280, 800, 40);
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{3840, 2160}}) window_probe("filldrag-window", w, h, 60);
    run_probe({}, "filltap-window", 1280, 800, 9, 6, env, folder + "/filltap-window.log",
              samples[loop_name("filltap-window", 1280, 800)]);

    // The app's own peak in a window after a scripted painting run (values are bytes).
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{3840, 2160}}) {
        Sample& sample = samples[window_memory_name(w, h)];
        const std::string script = write_paint_script(folder, w, h, 30);
        for (int i = 0; i < 3; ++i) {
            const ChildRun run = run_child_measured_env(
                {app_path(), "--size", std::to_string(w) + "x" + std::to_string(h), "--script", script, "--data-dir",
                 folder},
                folder + "/memory.log", env);
            if (!run.error.empty()) {
                sample.error = "app run failed (" + run.error + "), log " + folder + "/memory.log";
                break;
            }
            sample.ns.push_back(static_cast<double>(run.max_rss_kb) * 1024.0);
            std::fputc('.', stderr);
        }
    }
    stop(server);
    bool failed = false;
    for (Sample* s : window_samples) failed = failed || !s->error.empty();
    if (!failed) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

}  // namespace chromble::bench
