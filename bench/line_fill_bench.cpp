// Fills within lines: the fill the workspace runs (bounded by the outline and the round brush's
// lines, see canvas/line_layer.h) on the fill scenes, with the outline as its bounds; and what the
// line layer adds to a stroke (marking) and to the next fill (bringing the bounds up to date).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "canvas/line_layer.h"
#include "canvas/region_fill.h"

namespace chromble::bench {

namespace {

void within_bounds(benchmark::State& state, const std::string& scene_name, canvas::FillPath path) {
    const FillScene& s = scene(scene_name);
    canvas::RegionFill fill;
    if (!fill.UsePath(path)) {
        state.SkipWithError("this processor cannot run that row path");
        return;
    }
    std::vector<std::uint8_t> pixels = s.pixels;
    std::vector<std::uint8_t> lock;
    fill.AdoptLockMask(&lock);
    const canvas::FillSettings settings;
    for (auto _ : state) {
        std::memcpy(pixels.data(), s.pixels.data(), pixels.size());
        benchmark::ClobberMemory();
        const auto start = std::chrono::steady_clock::now();
        const canvas::FillResult result =
            fill.FloodFillWithinBounds(view(pixels), const_view(s.mask), lock, s.seed.x, s.seed.y, settings);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

// A stroke's stamps as the line walker lays them: radius r, a stamp every r / 2 + 1 pixels along
// a row clear of the edges, back and forth.
template <typename Stamp> void along_stroke(int radius, int stamps, Stamp&& stamp) {
    const int step = radius / 2 + 1;
    int x = radius + 2, dx = step;
    for (int i = 0; i < stamps; ++i) {
        stamp(x, kCanvasHeight / 2);
        x += dx;
        if (x > kCanvasWidth - radius - 2 || x < radius + 2) dx = -dx, x += 2 * dx;
    }
}

// What a round-brush stamp of r=32 adds for its line marks, per stamp.
void mark_stamp(benchmark::State& state) {
    canvas::LineLayer lines;
    lines.reset(kCanvasWidth, kCanvasHeight);
    int x = 40;
    for (auto _ : state) {
        lines.mark_disc(32, x, kCanvasHeight / 2, 1);
        x = x >= kCanvasWidth - 40 ? 40 : x + 17;
        benchmark::ClobberMemory();
    }
}

// The first fill after a stroke (r=12, 700 px) brings the bounds up to date over its rectangle.
void bounds_after_stroke(benchmark::State& state) {
    const FillScene& s = scene("blank");
    canvas::LineLayer lines;
    lines.reset(kCanvasWidth, kCanvasHeight);
    (void)lines.bounds(s.mask.data());
    for (auto _ : state) {
        along_stroke(12, 700 / 7, [&](int x, int y) { lines.mark_disc(12, x, y, 1); });
        benchmark::ClobberMemory();
        const auto start = std::chrono::steady_clock::now();
        const canvas::ConstPixelView b = lines.bounds(s.mask.data());
        benchmark::DoNotOptimize(b.data);
        benchmark::ClobberMemory();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

const bool registered = [] {
    for (const char* scene_name : {"blank", "mid", "largest", "one_pixel"}) {
        const bool whole = std::string_view(scene_name) == "blank";
        const std::pair<const char*, canvas::FillPath> paths[] = {{"ours", canvas::BestFillPath()},
                                                                  {"ours-sse2", canvas::FillPath::sse2},
                                                                  {"ours-portable", canvas::FillPath::portable}};
        for (const auto& [who, path] : paths) {
            if (!whole && std::string_view(who) != "ours") continue;
            benchmark::RegisterBenchmark(fill_name(kWithinLinesName, scene_name, who).c_str(), within_bounds,
                                         std::string(scene_name), path)
                ->UseManualTime()
                ->Iterations(std::string_view(scene_name) == "one_pixel" ? 1000 : 500)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RegisterBenchmark(kLineMarkName, mark_stamp)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kLineBoundsName, bounds_after_stroke)->UseManualTime()->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
