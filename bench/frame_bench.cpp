// A frame of fast painting: the pointer's stamp, a 2000-pixel stroke joined by the line walker
// at brush size 32 (a stamp every 17 pixels, additive, the canvas defaults), and the frame's one
// upload of what the stamps touched (their bounding rectangle) into the canvas texture, as the
// canvas uploads it.
//
// And the software renderer drawing a whole 1280 x 800 frame of one screen-aligned quad, with
// its sampling maps (made once, kept between frames) and sampled per pixel: the canvas page as
// the canvas scene shows it (point-sampled paint under a bilinear mask), and a picture
// stretched over the whole screen (a bilinear background).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "canvas/circle_brush.h"
#include "canvas/line_walker.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/software_renderer.h"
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

constexpr int kScreenWidth = 1280, kScreenHeight = 800;

void quad_frame(benchmark::State& state, bool canvas_page, bool maps) {
    const FillScene& picture = scene("mid");
    auto paint = engine::Texture2D::from_rgba(kCanvasWidth, kCanvasHeight, picture.pixels);
    auto mask = engine::Texture2D::from_rgba(kCanvasWidth, kCanvasHeight, picture.mask);
    if (!paint || !mask) {
        state.SkipWithError("Texture2D::from_rgba refused the picture");
        return;
    }
    paint->set_wrap_mode(engine::WrapMode::Clamp);
    mask->set_wrap_mode(engine::WrapMode::Clamp);
    engine::Material material(canvas_page ? engine::Shader::Canvas : engine::Shader::Textured, "bench");
    material.set_main_texture(paint);
    if (canvas_page) {
        paint->set_filter_mode(engine::FilterMode::Point);
        material.set_texture(engine::mask_texture_slot, mask);
    }
    // The canvas page is as high as the screen, its width keeping the picture's proportions.
    const float w = canvas_page ? kScreenHeight * 594.0f / 800.0f : kScreenWidth, h = kScreenHeight;
    engine::Mesh mesh;
    mesh.set_vertices({{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}});
    mesh.set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.set_triangles({0, 1, 2, 0, 2, 3});
    engine::DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    engine::CameraPass pass;
    pass.view.position = {0, 0, -10};
    pass.view.orthographic_size = kScreenHeight / 2.0f;
    pass.view.pixel_rect = {0, 0, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)};
    engine::FrameBuffer frame(kScreenWidth, kScreenHeight);
    engine::SoftwareRenderer renderer({.sampling_maps = maps});
    for (auto _ : state) {
        renderer.render_camera(frame, pass, {&item, 1});
        benchmark::ClobberMemory();
    }
    if (renderer.counters().mapped != (maps ? 1 : 0)) state.SkipWithError("the quad did not take the path measured");
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kFrameName, frame, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kUploadName, frame, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("render/canvas_quad/maps", quad_frame, true, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("render/canvas_quad/per_pixel", quad_frame, true, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("render/picture_quad/maps", quad_frame, false, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("render/picture_quad/per_pixel", quad_frame, false, false)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
