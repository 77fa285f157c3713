// Undo: a child's session of thirty steps on the outline picture (strokes of the round brush and
// fills bounded by the outline and the paint, alternating) recorded in the undo history, what
// it stores, and what an undo costs the canvas: recording the changes since the last press
// (none here), taking the step back, renewing the undo copy and uploading the picture. Beside
// it, what a press pays to record the step before it: a stroke's, and a fill tap's.

#include "bench/undo_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "canvas/circle_brush.h"
#include "canvas/line_walker.h"
#include "canvas/region_fill.h"
#include "canvas/undo_history.h"
#include "engine/render/texture2d.h"

namespace chromble::bench {

namespace {

struct Session {
    std::vector<std::uint8_t> pixels;  // after the thirty steps
    canvas::UndoHistory history;
    std::size_t largest_step = 0;      // the step (1-based) that changed the most bytes
};

// Thirty steps; the pictures only the fills need to be seeded inside an area of the outline.
Session make_session() {
    const FillScene& start = scene("largest");
    Session s;
    s.pixels = start.pixels;
    s.history.SetLimits(30, 0);  // no byte limit: the bytes are what is measured
    std::mt19937 rng(30);
    canvas::CircleBrush brush;
    canvas::RegionFill fill;
    std::vector<std::uint8_t> lock;
    std::vector<std::uint8_t> before;
    std::size_t most = 0;
    for (int step = 1; step <= 30; ++step) {
        before = s.pixels;
        const engine::Color32 colour{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                     static_cast<std::uint8_t>(rng()), 255};
        if (step % 2) {
            // A scribble of four joined moves, radius 12, as the app paints (overwrite).
            const canvas::CirclePaint paint{.radius = 12, .color = colour, .additive = false};
            engine::Vec2 at{static_cast<float>(rng() % kCanvasWidth), static_cast<float>(rng() % kCanvasHeight)};
            for (int move = 0; move < 4; ++move) {
                const engine::Vec2 to{static_cast<float>(rng() % kCanvasWidth), static_cast<float>(rng() % kCanvasHeight)};
                canvas::walk_line(at, to, 12, [&](int x, int y) { brush.stamp(view(s.pixels), x, y, paint); });
                at = to;
            }
        } else {
            // A tap on a pixel inside an area of the outline (transparent in the mask).
            canvas::FillSettings settings;
            settings.paintColor = colour;
            for (int tries = 0; tries < 1000; ++tries) {
                const int x = static_cast<int>(rng() % kCanvasWidth), y = static_cast<int>(rng() % kCanvasHeight);
                if (start.mask[4 * (static_cast<std::size_t>(kCanvasWidth) * y + x) + 3] != 0) continue;
                const canvas::FillBuffers buffers{view(s.pixels), const_view(start.mask), &lock};
                if (fill.Run(canvas::RegionOperation::FloodFillMaskAndPixels, buffers, x, y, settings) ==
                    canvas::FillResult::Filled)
                    break;
            }
        }
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != s.pixels[i];
        if (changed > most) {
            most = changed;
            s.largest_step = static_cast<std::size_t>(step);
        }
        s.history.Record(before, s.pixels, kCanvasWidth, kCanvasHeight);
    }
    return s;
}

const Session& session() {
    static const Session s = make_session();
    return s;
}

// DoUndo's work on the canvas, timed; its redo, untimed, puts the picture back for the next round.
void undo(benchmark::State& state, bool largest) {
    Session s = session();
    // Walk back to the step measured: the newest (a fill), or the one that changed the most.
    std::size_t steps_back = largest ? 30 - s.largest_step : 0;
    for (std::size_t i = 0; i < steps_back; ++i) s.history.Undo(s.pixels);
    std::vector<std::uint8_t> copy = s.pixels;
    engine::AssetPtr<engine::Texture2D> tex = engine::Texture2D::create(kCanvasWidth, kCanvasHeight);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        s.history.Record(copy, s.pixels, kCanvasWidth, kCanvasHeight);  // nothing since the last press
        const bool undone = s.history.Undo(s.pixels);
        copy = s.pixels;
        if (tex->load_raw_texture_data(s.pixels)) tex->apply();
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        if (!undone) {
            state.SkipWithError("no step to undo");
            return;
        }
        s.history.Redo(s.pixels);
        copy = s.pixels;
    }
}

// within: told the stroke's box, as the canvas tells it the area changed since its last copy.
void record_stroke(benchmark::State& state, bool within) {
    const FillScene& start = scene("largest");
    std::vector<std::uint8_t> after = start.pixels;
    canvas::CircleBrush brush;
    const canvas::CirclePaint paint{.radius = 12, .color = kPaint, .additive = false};
    canvas::walk_line({100, 100}, {450, 650}, 12, [&](int x, int y) { brush.stamp(view(after), x, y, paint); });
    canvas::UndoHistory history;
    history.SetLimits(30, 0);
    for (auto _ : state) {
        const engine::PixelRect box{100 - 12, 100 - 12, 450 + 13, 650 + 13};
        benchmark::DoNotOptimize(within ? history.Record(start.pixels, after, kCanvasWidth, kCanvasHeight, box)
                                        : history.Record(start.pixels, after, kCanvasWidth, kCanvasHeight));
        benchmark::ClobberMemory();
    }
}

// A fill tap's step, as the next press records it, with the line marks beside the picture
// (none changed): the largest area filled within the outline and the paint. Compared over the
// whole picture, as when the marks told no area, or told the area the fill changed.
void record_fill(benchmark::State& state, bool within) {
    const FillScene& start = scene("largest");
    std::vector<std::uint8_t> after = start.pixels;
    std::vector<std::uint8_t> lock;
    canvas::RegionFill fill;
    canvas::FillSettings settings;
    settings.paintColor = kPaint;
    if (fill.Run(canvas::RegionOperation::FloodFillMaskAndPixels, {view(after), const_view(start.mask), &lock},
                 start.seed.x, start.seed.y, settings) != canvas::FillResult::Filled) {
        state.SkipWithError("the fill filled nothing");
        return;
    }
    const engine::PixelRect box = fill.changed();
    const std::vector<std::uint8_t> marks(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, 0);
    canvas::UndoHistory history;
    history.SetLimits(30, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            within ? history.Record(start.pixels, after, kCanvasWidth, kCanvasHeight, box, &marks, &marks)
                   : history.Record(start.pixels, after, kCanvasWidth, kCanvasHeight, &marks, &marks));
        benchmark::ClobberMemory();
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kUndoNewestName, [](benchmark::State& st) { undo(st, false); })
        ->UseManualTime()
        ->Iterations(300)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kUndoLargestName, [](benchmark::State& st) { undo(st, true); })
        ->UseManualTime()
        ->Iterations(300)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kUndoRecordName, [](benchmark::State& st) { record_stroke(st, false); })
        ->Iterations(300)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kUndoRecordWithinName, [](benchmark::State& st) { record_stroke(st, true); })
        ->Iterations(300)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kUndoRecordFillName, [](benchmark::State& st) { record_fill(st, false); })
        ->Iterations(300)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kUndoRecordFillWithinName, [](benchmark::State& st) { record_fill(st, true); })
        ->Iterations(300)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

std::size_t thirty_undo_steps_bytes() { return session().history.stored_bytes(); }

}  // namespace chromble::bench
