// The child side of the whole-frame figures: this bench, started again as "--frame-probe",
// opens the app as a child reaches its colouring screen and times frames of one kind. Headless
// it reports wall time per frame; in a window (a mode ending in "-window", under the Xvfb
// display the parent gives it) it reports the process's CPU time per frame, since the window's
// present hands the pixels on to the X server. Every sample is checked to have done what it
// claims: a painting sample that painted nothing, a fill drag whose press filled nothing or whose
// moves changed a pixel, or a fill tap that filled nothing fails the probe instead of giving a
// figure. Taps at one spot come 0.4 s apart, past the UI's double-tap filter.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/child_run.h"
#include "bench/frame_loops.h"
#include "canvas/fill_seed.h"
#include "canvas/pigmora.h"
#include "canvas/region_fill.h"
#include "engine/core/log.h"
#include "engine/render/screen_target.h"
#include "engine/runner.h"
#include "main/all_components.h"

namespace chromble::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double clock_ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double cpu_now_ns() { return clock_ns(CLOCK_PROCESS_CPUTIME_ID); }

double wall_now_ns() { return std::chrono::duration<double, std::nano>(Clock::now().time_since_epoch()).count(); }

std::size_t pixels_differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return a.size() / 4;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 4) != 0;
    return n;
}

// Lets the screen settle after an input: frames until one is still (a window would then wait
// for the next event, which the probe does not send), at most `limit`.
void settle(engine::Runner& runner, int limit) {
    for (int i = 0; i < limit && !runner.world().frame_was_still(); ++i) runner.step();
}

// Lets `seconds` of the app's time pass, a frame at a time, with the pointer resting at `at`:
// the UI swallows a second press within 0.35 s and 40 px of the last one as a double tap. The
// resting pointer is input, so a still window runs these frames instead of sleeping.
void wait_seconds(engine::Runner& runner, engine::Vec2 at, double seconds) {
    const double start = runner.world().time().unscaled_time();
    for (int i = 0; i < 10000 && runner.world().time().unscaled_time() - start < seconds; ++i) {
        runner.input().queue(engine::InputEvent::mouse_move(at));
        runner.step();
    }
}
constexpr double kPastDoubleTap = 0.4;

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
    runner.step();
    settle(runner, 120);
    return true;
}

bool reach_picture(engine::Runner& runner, const char* tool) {
    for (const char* path : {"MainMenu/Content/Play", "SelectionScene/Content/Coloring",
                             "CategorySelection/Content/Items/01", "ImageSelection/Content/Animals/01", tool})
        if (!press(runner, path)) return false;
    return true;
}

// In a window: the whole process's CPU time (every thread's: SDL's, the sound device's, the
// picture keeper's writer), and beside it how much of it was not the frame's own thread.
struct Timer {
    bool cpu;
    double start = 0, start_thread = 0;
    double others = 0;  // the other threads' part of everything timed so far
    void begin() {
        start = cpu ? cpu_now_ns() : wall_now_ns();
        if (cpu) start_thread = clock_ns(CLOCK_THREAD_CPUTIME_ID);
    }
    double end() {
        const double thread = cpu ? clock_ns(CLOCK_THREAD_CPUTIME_ID) - start_thread : 0.0;
        const double all = (cpu ? cpu_now_ns() : wall_now_ns()) - start;
        if (cpu) others += all - thread;
        return all;
    }
    // Prints the other threads' part per frame since the last call, in a window.
    void say_others(int frames) {
        if (cpu) std::printf("others %.1f\n", others / frames);
        others = 0;
    }
};

// What waking from the window's pacing sleep costs this machine alone: a window's frame comes
// after a sleep until it is due (60 a second), and the process is charged the wake-up, however
// little the frame does. Slept the way the window sleeps, with nothing else in between.
void say_pacing_floor(int repetitions, int frames) {
    for (int r = 0; r < repetitions; ++r) {
        double total = 0;
        for (int f = 0; f < frames; ++f) {
            const double before = cpu_now_ns();
            const timespec pause{0, 16'000'000};
            nanosleep(&pause, nullptr);
            total += cpu_now_ns() - before;
        }
        std::printf("floor %.1f\n", total / frames);
    }
}

// A spot on the page whose fill changes many pixels: the first of a few candidates where a tap
// in `colour` fills at least a thousand. Leaves that area filled in it, and lets the double tap
// time pass, so the next press there reaches the canvas.
std::optional<engine::Vec2> find_fill_spot(engine::Runner& runner, Pigmora& canvas, engine::Color32 colour, float w,
                                           float h) {
    const engine::Vec2 candidates[] = {{w / 2, h / 2},          {w / 2, 0.3f * h},        {w / 2, 0.7f * h},
                                       {w / 2 - 0.2f * h, h / 2}, {w / 2 + 0.2f * h, h / 2}, {w / 2, 0.15f * h}};
    engine::Input& input = runner.input();
    canvas.paintColor = colour;
    for (const engine::Vec2 at : candidates) {
        const std::vector<std::uint8_t> before = canvas.pixels();
        input.queue(engine::InputEvent::mouse_move(at));
        input.queue(engine::InputEvent::mouse_down(at));
        runner.step();
        input.queue(engine::InputEvent::mouse_up(at));
        runner.step();
        wait_seconds(runner, at, kPastDoubleTap);
        if (pixels_differing(before, canvas.pixels()) >= 1000) return at;
    }
    return std::nullopt;
}

int paint_samples(engine::Runner& runner, Pigmora& canvas, Timer& timer, float w, float h, int repetitions,
                  int frames) {
    // Each sample in another colour: the stroke passes over its own path, where blending toward
    // one colour alone would in the end change nothing.
    const engine::Color32 colours[] = {{30, 144, 255, 255}, {255, 200, 0, 255}, {220, 40, 60, 255}};
    // The zig-zag crosses the picture's lines; kept inside the area it began in, as colour mode
    // keeps a stroke, most of it would paint nothing.
    canvas.useLockArea = false;
    // A fast zig-zag stroke over the picture, which fills the screen's height in the middle.
    const float left = w / 2 - 0.28f * h, right = w / 2 + 0.28f * h, bottom = 0.1f * h, top = 0.9f * h;
    const float step = 0.015f * h;  // about 12 pixels a frame at 800 rows
    float x = left, y = bottom, dx = step;
    engine::Input& input = runner.input();
    input.queue(engine::InputEvent::mouse_move({x, y}));
    input.queue(engine::InputEvent::mouse_down({x, y}));
    runner.step();
    for (int r = 0; r < repetitions; ++r) {
        canvas.paintColor = colours[r % 3];
        const std::vector<std::uint8_t> before = canvas.pixels();
        double total = 0;
        for (int f = 0; f < frames; ++f) {
            x += dx;
            if (x > right || x < left) {
                dx = -dx;
                x += 2 * dx;
                y += 3 * step;
                if (y > top) y = bottom;
            }
            input.queue(engine::InputEvent::mouse_move({x, y}));
            timer.begin();
            runner.step();
            total += timer.end();
        }
        const std::size_t painted = pixels_differing(before, canvas.pixels());
        if (painted == 0) {
            std::printf("error sample %d painted nothing (draw mode %d)\n", r, static_cast<int>(canvas.drawMode));
            return 1;
        }
        std::printf("sample %.1f\npainted %zu\n", total / frames, painted);
        timer.say_others(frames);
        std::fflush(stdout);
    }
    input.queue(engine::InputEvent::mouse_up({x, y}));
    runner.step();
    return 0;
}

// A finger held in fill mode on an area already filled, wandering a few pixels inside it: each
// moved frame fills again where it is, which changes nothing.
int fill_drag_samples(engine::Runner& runner, Pigmora& canvas, Timer& timer, float w, float h,
                      int repetitions, int frames) {
    const std::optional<engine::Vec2> spot = find_fill_spot(runner, canvas, {255, 200, 0, 255}, w, h);
    if (!spot) {
        std::printf("error no spot on the page where a fill changes pixels\n");
        return 1;
    }
    // The press fills the area in another colour: a press the UI swallowed would leave every
    // moved frame below with nothing to do.
    canvas.paintColor = {30, 144, 255, 255};
    const std::vector<std::uint8_t> unpressed = canvas.pixels();
    engine::Input& input = runner.input();
    input.queue(engine::InputEvent::mouse_move(*spot));
    input.queue(engine::InputEvent::mouse_down(*spot));
    runner.step();
    if (pixels_differing(unpressed, canvas.pixels()) == 0) {
        std::printf("error the press of the fill drag filled nothing\n");
        return 1;
    }
    const float wander = 0.004f * h;
    for (int r = 0; r < repetitions; ++r) {
        const std::vector<std::uint8_t> before = canvas.pixels();
        double total = 0;
        for (int f = 0; f < frames; ++f) {
            const float dx = (f % 4 < 2 ? 1.0f : -1.0f) * wander, dy = (f % 2 ? 1.0f : -1.0f) * wander;
            input.queue(engine::InputEvent::mouse_move({spot->x + dx, spot->y + dy}));
            timer.begin();
            runner.step();
            total += timer.end();
        }
        const std::size_t changed = pixels_differing(before, canvas.pixels());
        if (changed != 0) {
            std::printf("error sample %d of the fill drag changed %zu pixels\n", r, changed);
            return 1;
        }
        std::printf("sample %.1f\n", total / frames);
        timer.say_others(frames);
        std::fflush(stdout);
    }
    input.queue(engine::InputEvent::mouse_up(*spot));
    runner.step();
    return 0;
}

// Taps on one area, each in the other of two colours, so that every tap fills it anew. Times
// the frame of the press; beside it, the same fill alone on a copy of the canvas, and a frame
// that only redraws the filled rectangle.
int fill_tap_samples(engine::Runner& runner, Pigmora& canvas, Timer& timer, float w, float h, int repetitions,
                     int frames) {
    // The spot is found in the second colour, so the first tap fills it in the first.
    const engine::Color32 colours[] = {{30, 144, 255, 255}, {255, 200, 0, 255}};
    const std::optional<engine::Vec2> spot = find_fill_spot(runner, canvas, colours[1], w, h);
    if (!spot) {
        std::printf("error no spot on the page where a fill changes pixels\n");
        return 1;
    }
    engine::Input& input = runner.input();
    std::size_t area = 0;
    int taps = 0;
    for (int r = 0; r < repetitions; ++r) {
        double total = 0;
        for (int f = 0; f < frames; ++f) {
            canvas.paintColor = colours[taps++ % 2];
            const std::vector<std::uint8_t> before = canvas.pixels();
            input.queue(engine::InputEvent::mouse_move(*spot));
            input.queue(engine::InputEvent::mouse_down(*spot));
            timer.begin();
            runner.step();
            total += timer.end();
            area = pixels_differing(before, canvas.pixels());
            if (area == 0) {
                std::printf("error tap %d of sample %d filled nothing\n", f, r);
                return 1;
            }
            input.queue(engine::InputEvent::mouse_up(*spot));
            runner.step();
            wait_seconds(runner, *spot, kPastDoubleTap);
        }
        std::printf("sample %.1f\n", total / frames);
        std::fflush(stdout);
    }
    // The fill alone: the operation the tap ran, at its seed, on copies of the canvas's buffers.
    // Within lines, with no line drawn, the bounds are the outline layer itself.
    const canvas::RegionOperation op =
        canvas::ChooseFill(canvas.useThreshold, canvas.useMaskLayerOnly, canvas.useMaskLayerAndPixels);
    const std::vector<std::uint8_t>& mask = canvas.maskPixels();
    const bool withMask = canvas::ReadsMask(op) && mask.size() == canvas.pixels().size();
    const bool withinLines = canvas.fillsWithinLines && withMask;
    std::int32_t x = static_cast<std::int32_t>(canvas.pixelUV().x);
    std::int32_t y = static_cast<std::int32_t>(canvas.pixelUV().y);
    if (canvas.fillReach > 0 && withMask) {
        const std::optional<canvas::SeedPoint> seed =
            canvas::nearest_clear_seed({mask.data(), canvas.texWidth(), canvas.texHeight()}, x, y, canvas.fillReach);
        if (!seed) {
            std::printf("error the tap's spot has no clear pixel within reach\n");
            return 1;
        }
        x = seed->x;
        y = seed->y;
    }
    std::vector<std::uint8_t> pixels = canvas.pixels();
    std::vector<std::uint8_t> lock(pixels.size(), 0);  // as the canvas's, there from set-up
    canvas::RegionFill fill;
    fill.AdoptLockMask(&lock);
    for (int r = 0; r < repetitions; ++r) {
        double total = 0;
        for (int f = 0; f < frames; ++f) {
            const canvas::FillSettings settings{colours[taps++ % 2], canvas.paintThreshold, canvas.canDrawOnBlack};
            const canvas::FillBuffers buffers{{pixels.data(), canvas.texWidth(), canvas.texHeight()},
                                              {mask.data(), canvas.texWidth(), canvas.texHeight()},
                                              &lock};
            timer.begin();
            const canvas::FillResult result =
                withinLines ? fill.FloodFillWithinBounds(buffers.pixels, buffers.mask, lock, x, y, settings)
                            : fill.Run(op, buffers, x, y, settings);
            total += timer.end();
            if (result != canvas::FillResult::Filled) {
                std::printf("error the fill alone gave %s\n", to_string(result).data());
                return 1;
            }
        }
        std::printf("fill %.1f\n", total / frames);
    }
    // The redraw of the filled rectangle alone: the same texels applied again, nothing painted.
    const engine::PixelRect rect = canvas.tex()->last_change();
    for (int r = 0; r < repetitions; ++r) {
        double total = 0;
        for (int f = 0; f < frames; ++f) {
            timer.begin();
            if (canvas.tex()->load_raw_texture_rect(canvas.pixels(), rect, engine::AlphaChange::kept))
                canvas.tex()->apply();
            input.queue(engine::InputEvent::mouse_move(*spot));  // input: a still window would wait for it
            runner.step();
            total += timer.end();
            if (runner.scene_renderer().redrawn().empty()) {
                std::printf("error the filled rectangle's upload redrew nothing\n");
                return 1;
            }
        }
        std::printf("redraw %.1f\n", total / frames);
    }
    std::printf("area %zu rectangle %dx%d texels\n", area, rect.width(), rect.height());
    return 0;
}

}  // namespace

int frame_probe_main(const std::string& mode_arg, int width, int height, int repetitions, int frames) {
    engine::log::Capture quiet;
    constexpr std::string_view kWindow = "-window";
    const bool suffixed = mode_arg.size() > kWindow.size() && mode_arg.ends_with(kWindow);
    const std::string mode = suffixed ? mode_arg.substr(0, mode_arg.size() - kWindow.size()) : mode_arg;
    // The idle screens ("sit-...") are only worth measuring in a window, which sleeps when still.
    const bool window = suffixed || mode.starts_with("sit-");
    const std::string data = make_temp_dir("chromble-bench-probe");
    register_all_components(engine::component_registry());
    engine::RunOptions options;
    options.headless = !window;
    options.size = {width, height};
    options.first_scene = 0;
    options.data_dir = data;
    engine::Runner::Created created = engine::Runner::create(options);
    if (!created.runner) return 1;
    engine::Runner& runner = *created.runner;
    settle(runner, 60);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Timer timer{window};
    int code = 0;
    if (mode.starts_with("sit-")) {
        // Left alone on a screen until the parent ends the process; the parent counts its CPU.
        const std::string screen = mode.substr(4);
        if (screen != "gate" && (!press(runner, "Gate/Accept") ||
                                 (screen == "workspace" && !reach_picture(runner, "Tools/round")))) {
            code = 1;
        } else {
            std::printf("ready\n");
            std::fflush(stdout);
            while (runner.step()) {
            }
        }
    } else if (!press(runner, "Gate/Accept")) {
        code = 1;
    } else {
        // The round brush for painting: the page's default tool is the fill.
        const bool paint = mode == "paint";
        Pigmora* canvas = reach_picture(runner, paint ? "Tools/round" : "Tools/fill")
                              ? runner.world().find_first<Pigmora>()
                              : nullptr;
        if (canvas == nullptr || !canvas->ready()) {
            std::printf("error no canvas ready on the colouring screen\n");
            code = 1;
        } else if (paint) {
            code = paint_samples(runner, *canvas, timer, w, h, repetitions, frames);
            if (code == 0 && window) say_pacing_floor(repetitions, frames);
        } else if (mode == "filldrag") {
            code = fill_drag_samples(runner, *canvas, timer, w, h, repetitions, frames);
            if (code == 0 && window) say_pacing_floor(repetitions, frames);
        } else if (mode == "filltap") {
            code = fill_tap_samples(runner, *canvas, timer, w, h, repetitions, frames);
        } else {
            std::printf("error unknown probe mode %s\n", mode_arg.c_str());
            code = 1;
        }
    }
    created.runner.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
    return code;
}

}  // namespace chromble::bench
