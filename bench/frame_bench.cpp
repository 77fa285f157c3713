// A frame of fast painting: the pointer's stamp, a 2000-pixel stroke joined by the line walker
// at brush size 32 (a stamp every 17 pixels, additive, the canvas defaults), and the frame's one
// upload of what the stamps touched (their bounding rectangle) into the canvas texture, as the
// canvas uploads it.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "canvas/circle_brush.h"
#include "canvas/line_walker.h"
#include "engine/render/texture2d.h"

namespace chromble::bench {

namespace {

constexpr int kBrushSize = 32;

// A square zig-zag of four 500-pixel strokes: 2000 pixels walked, clear of the edges.
constexpr engine::Vec2 kPath[] = {{40, 140}, {540, 140}, {540, 640}, {40, 640}, {40, 140}};
// What the stamps along it can touch.
constexpr engine::PixelRect kStrokeRect{40 - kBrushSize, 140 - kBrushSize, 540 + kBrushSize + 1, 640 + kBrushSize + 1};

void frame(benchmark::State& state, bool paint) {
    std::vector<std::uint8_t> pixels(kCanvasBytes, 255);
    engine::AssetPtr<engine::Texture2D> texture = engine::Texture2D::create(kCanvasWidth, kCanvasHeight);
    if (!texture) {
        state.SkipWithError("Texture2D::create failed");
        return;
    }
    canvas::CircleBrush brush;
    const canvas::CirclePaint circle{.radius = kBrushSize, .color = kPaint, .additive = true, .strength = 0.5f};
    const canvas::PixelView canvas_view = view(pixels);
    const auto stamp = [&](int x, int y) { brush.stamp(canvas_view, x, y, circle); };
    for (auto _ : state) {
        if (paint) {
            stamp(static_cast<int>(kPath[0].x), static_cast<int>(kPath[0].y));
            for (std::size_t i = 0; i + 1 < std::size(kPath); ++i) {
                canvas::walk_line(kPath[i], kPath[i + 1], kBrushSize, stamp);
            }
        }
        if (!texture->load_raw_texture_rect(pixels, kStrokeRect, engine::AlphaChange::kept)) {
            state.SkipWithError("load_raw_texture_rect refused the buffer");
            break;
        }
        texture->apply();
        benchmark::ClobberMemory();
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kFrameName, frame, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kUploadName, frame, false)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
