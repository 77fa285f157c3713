// Stamps: the circle brush, the shape brush and the pattern disc, against libmypaint's dab of
// the same radius (hardness 1, opacity 0.5) on its fixed-size tiled surface, single-threaded.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
#include <mypaint-tiled-surface.h>
}

#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "canvas/circle_brush.h"
#include "canvas/pattern_stamp.h"
#include "canvas/shape_brush.h"
#include "engine/io/png.h"

namespace chromble::bench {

namespace {

constexpr int kCentreX = kCanvasWidth / 2;
constexpr int kCentreY = kCanvasHeight / 2;

void circle(benchmark::State& state, int radius, bool additive) {
    std::vector<std::uint8_t> pixels(kCanvasBytes, 255);
    canvas::CircleBrush brush;
    const canvas::CirclePaint paint{.radius = radius, .color = kPaint, .additive = additive, .strength = 0.5f};
    for (auto _ : state) {
        brush.stamp(view(pixels), kCentreX, kCentreY, paint);
        benchmark::ClobberMemory();
    }
}

// Centres as a stroke lays them: the centre moves on by the line walker's step each time, back
// and forth over rows clear of the edges, so each stamp meets pixels of its own.
class StrokeCentres {
public:
    explicit StrokeCentres(int radius)
        : radius_(radius), step_(radius / 2 + 1), x0_(radius + 2), x1_(kCanvasWidth - radius - 2), x_(x0_),
          y_(radius + 2), dx_(step_) {}
    int x() const { return x_; }
    int y() const { return y_; }
    void next() {
        x_ += dx_;
        if (x_ > x1_ || x_ < x0_) {  // next row of the zig-zag
            dx_ = -dx_;
            x_ += dx_;
            y_ += step_;
            if (y_ > kCanvasHeight - radius_ - 2) y_ = radius_ + 2;
        }
    }

private:
    int radius_, step_, x0_, x1_, x_, y_, dx_;
};

// A lock area as colour mode makes one: most of the page inside, crossed by outlines 3 px
// wide in two directions, so stamps along a stroke (and the one in the middle) meet both.
std::vector<std::uint8_t> lock_area() {
    std::vector<std::uint8_t> lock(kCanvasBytes, 0);
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            const bool outline = (x + 2 * y) % 61 < 3 || (3 * x + 1000 - y) % 83 < 3;
            lock[4 * (static_cast<std::size_t>(y) * kCanvasWidth + x)] = outline ? 0 : 1;
        }
    return lock;
}

void circle_stroke(benchmark::State& state, int radius, bool locked, bool additive, bool smooth) {
    std::vector<std::uint8_t> pixels(kCanvasBytes, 255);
    const std::vector<std::uint8_t> lock = locked ? lock_area() : std::vector<std::uint8_t>{};
    const canvas::ConstPixelView lock_view = locked ? const_view(lock) : canvas::ConstPixelView{};
    canvas::CircleBrush brush;
    const canvas::CirclePaint paint{
        .radius = radius, .color = kPaint, .additive = additive, .strength = 0.5f, .smooth = smooth};
    StrokeCentres centre(radius);
    for (auto _ : state) {
        brush.stamp(view(pixels), centre.x(), centre.y(), paint, lock_view);
        centre.next();
        benchmark::ClobberMemory();
    }
}

// A 64 x 64 picture from the asset tree, or a soft disc when it is missing.
engine::Image picture_64(const char* folder) {
    const std::filesystem::path path = std::filesystem::path(asset_root()) / folder / "01.png";
    if (std::filesystem::exists(path)) {
        engine::PngReadResult read = engine::read_png(path);
        if (read && read.image.width == 64 && read.image.height == 64) return std::move(read.image);
    }
    engine::Image image;
    image.width = 64;
    image.height = 64;
    image.rgba.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int d2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = 128;
            p[3] = d2 < 30 * 30 ? static_cast<std::uint8_t>(255 - d2 / 4) : 0;
        }
    }
    return image;
}

void shape(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(kCanvasBytes, 255);
    const engine::Image picture = picture_64("Brushes");
    canvas::ShapeBrush brush;
    if (!brush.read({picture.rgba.data(), picture.width, picture.height}, engine::Color(1.0f, 0.0f, 0.0f, 1.0f),
                    kCanvasWidth, kCanvasHeight)) {
        state.SkipWithError("the brush picture was refused");
        return;
    }
    const canvas::ShapeBlend blend;  // the canvas defaults: additive, the brush's own alpha, 0.5
    for (auto _ : state) {
        brush.stamp(view(pixels), kCentreX, kCentreY, blend);
        benchmark::ClobberMemory();
    }
}

void pattern(benchmark::State& state, bool stroke, bool locked) {
    std::vector<std::uint8_t> pixels(kCanvasBytes, 255);
    const std::vector<std::uint8_t> lock = locked ? lock_area() : std::vector<std::uint8_t>{};
    const canvas::ConstPixelView lock_view = locked ? const_view(lock) : canvas::ConstPixelView{};
    const engine::Image picture = picture_64("Patterns");
    canvas::PatternStamp stamp;
    if (!stamp.read({picture.rgba.data(), picture.width, picture.height})) {
        state.SkipWithError("the pattern picture was refused");
        return;
    }
    const canvas::PatternPaint paint{.radius = 32, .additive = true, .strength = 0.5f};
    StrokeCentres centre(paint.radius);
    for (auto _ : state) {
        if (stroke) {
            stamp.stamp(view(pixels), centre.x(), centre.y(), paint, lock_view);
            centre.next();
        } else {
            stamp.stamp(view(pixels), kCentreX, kCentreY, paint, lock_view);
        }
        benchmark::ClobberMemory();
    }
}

// One dab, rendered: draw_dab only queues it, end_atomic paints the tiles it touches.
void mypaint_dab(benchmark::State& state, int radius) {
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kCanvasWidth, kCanvasHeight);
    if (fixed == nullptr) {
        state.SkipWithError("mypaint_fixed_tiled_surface_new failed");
        return;
    }
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    // The fixed surface is a tiled surface (its first member); ask it for plain serial tile
    // work, after checking that the field read back as the documented tile size.
    auto* tiled = reinterpret_cast<MyPaintTiledSurface*>(surface);
    if (tiled->tile_size == MYPAINT_TILE_SIZE) tiled->threadsafe_tile_requests = FALSE;
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        mypaint_surface_draw_dab(surface, static_cast<float>(kCentreX), static_cast<float>(kCentreY),
                                 static_cast<float>(radius), 1.0f, 0.0f, 0.0f, /*opaque*/ 0.5f, /*hardness*/ 1.0f,
                                 /*alpha_eraser*/ 1.0f, /*aspect_ratio*/ 1.0f, /*angle*/ 0.0f, /*lock_alpha*/ 0.0f,
                                 /*colorize*/ 0.0f);
        MyPaintRectangle changed;
        mypaint_surface_end_atomic(surface, &changed);
        benchmark::DoNotOptimize(changed);
    }
    mypaint_surface_unref(surface);
}

const bool registered = [] {
    for (int r : kCircleRadii) {
        for (bool additive : {true, false}) {
            benchmark::RegisterBenchmark(circle_name(r, additive).c_str(), circle, r, additive)
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark(mypaint_name(r).c_str(), mypaint_dab, r)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(circle_stroke_name(32).c_str(), circle_stroke, 32, false, true, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((circle_stroke_name(32) + "/lock").c_str(), circle_stroke, 32, true, true, false)
        ->Unit(benchmark::kMicrosecond);
    // As the workspace paints: overwriting, with the hard edge and with the smooth one.
    benchmark::RegisterBenchmark(kCircleOverwriteStrokeName, circle_stroke, 32, false, false, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kCircleSmoothStrokeName, circle_stroke, 32, false, false, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kShapeName, shape)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kPatternName, pattern, false, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(kPatternName) + "/lock").c_str(), pattern, false, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kPatternStrokeName, pattern, true, false)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
