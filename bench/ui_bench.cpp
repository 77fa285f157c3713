// The widget toolkit: a frame of a busy screen (100 picture widgets and 3 labels) laid out
// again and drawn at 1280 x 800, and the cost of changing one label's text (set again and
// rasterised).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture2d.h"
#include "ui/label.h"
#include "ui/texture_widget.h"
#include "ui/ui_root.h"

namespace chromble::bench {

namespace {

// The name states the counts that Screen builds, so change both together.
inline constexpr const char* kUiFrameName = "ui/frame/100_widgets_3_labels";
inline constexpr const char* kUiLabelName = "ui/label_change";

// A round plate of 96 x 96 texels: opaque inside, clear outside, as the button plates are.
engine::AssetPtr<engine::Texture2D> plate() {
    std::vector<std::uint8_t> rgba(96 * 96 * 4);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // The centre lies between texels 47 and 48, so the offsets run evenly from -47.5 to
            // 47.5.
            const float dx = static_cast<float>(x) - 47.5f, dy = static_cast<float>(y) - 47.5f;
            // Compares squares, so no root is needed. On row 47 the disc covers x = 2 (45.5 from
            // the centre) to x = 93; x = 1 is 46.5 away and stays clear.
            const bool in = dx * dx + dy * dy < 46.0f * 46.0f;
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * 96 + x) * 4];
            p[0] = 80; p[1] = 190; p[2] = 90; p[3] = in ? 255 : 0;
        }
    return engine::Texture2D::from_rgba(96, 96, std::move(rgba));
}

// The world holds the renderer's address and the pointers here refer to objects made through the
// world, so a built Screen must stay where it is.
struct Screen {
    engine::World world;
    engine::SceneRenderer renderer;
    engine::FrameBuffer frame{1280, 800};
    engine::Object* root = nullptr;
    std::vector<ui::Label*> labels;

    Screen() {
        renderer.set_screen_size(1280, 800);
        world.set_service<engine::SceneRenderer>(&renderer);
        root = &world.create_object("UI");
        engine::Object& cam = world.create_object("UICamera", root);
        cam.set_local_position({0, 0, -10});
        auto& c = cam.add_component<engine::Camera>();
        c.orthographic_size = 1.0f;
        c.background_color = {0.8f, 0.9f, 1.0f, 1.0f};
        root->add_component<ui::UiRoot>();
        engine::Object& panel = world.create_object("Panel", &cam);
        // Cancels the camera's -10, which puts the panel back at the root's depth, in front of the
        // camera.
        panel.set_local_position({0, 0, 10});
        panel.set_local_scale({0.7f, 1, 1});
        const auto tex = plate();
        for (int i = 0; i < 100; ++i) {
            engine::Object& o = world.create_object("W" + std::to_string(i), &panel);
            // Ten columns by ten rows: i = 37 is column 7, row 3, at (280, -120).
            o.set_local_position({-700.0f + 140.0f * static_cast<float>(i % 10), -330.0f + 70.0f * static_cast<float>(i / 10), 0});
            auto& w = o.add_component<ui::TextureWidget>();
            w.set_size({96, 96});
            w.set_texture(tex);
            // The first widget of each row, ten in all, also gets an anchor.
            if (i % 10 == 0) w.set_anchor(ui::Anchor::Left, {20, 0});
        }
        for (const char* text : {"Chromble", "Widget gallery", "客服邮箱：help@chromble.example"}) {
            engine::Object& o = world.create_object(text, &panel);
            // The count of labels so far sets the row, giving y = 300, 250 and 200, so the
            // push_back has to come last.
            o.set_local_position({0, 300.0f - 50.0f * static_cast<float>(labels.size()), 0});
            auto& l = o.add_component<ui::Label>();
            l.set_text(text);
            l.refresh_now();
            labels.push_back(&l);
        }
    }
};

void ui_frame(benchmark::State& state) {
    // Built before the loop, so the set-up is not timed.
    Screen s;
    ui::UiRoot& root = *s.root->get_component<ui::UiRoot>();
    for (auto _ : state) {
        root.relayout();  // every widget and label laid out again (the texts are unchanged)
        s.renderer.draw(s.world, s.frame);
        benchmark::ClobberMemory();
    }
}

void ui_label_change(benchmark::State& state) {
    Screen s;
    ui::Label& l = *s.labels[1];
    int n = 0;
    for (auto _ : state) {
        // The label starts as "Widget gallery" and n is 1 on the first pass, so every pass sets a
        // text that differs from the current one.
        l.set_text(++n % 2 ? "Widget gallery!" : "Widget gallery");
        l.refresh_now();
        benchmark::ClobberMemory();
    }
}

// Initialising this constant runs the lambda, which registers both benchmarks; the value itself
// carries nothing.
const bool registered = [] {
    benchmark::RegisterBenchmark(kUiFrameName, ui_frame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kUiLabelName, ui_label_change)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
