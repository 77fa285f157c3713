#pragma once
// The UI tests' rig: a headless run on the real asset tree with the app's UI geometry —
// a UiRoot on the parent of the camera object (tag "Camera", orthographic size 1), and a
// panel under the camera at local scale (0.7, 1, 1), as the navigation controller attaches
// panels. Input goes in through the engine's Input, as a backend would queue it.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/runner.h"
#include "ui/texture_widget.h"
#include "ui/ui_components.h"
#include "ui/ui_root.h"
#include "tests/scratch_folder.h"
#include "tests/tap.h"

namespace ui::test {

inline constexpr int ui_layer = 5;

inline std::filesystem::path source_dir() {
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    return root ? root : ".";
}

struct UiRig {
    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::Runner> runner;
    engine::Object* root = nullptr;
    engine::Object* camera_object = nullptr;
    engine::Camera* camera = nullptr;
    engine::Object* panel = nullptr;

    explicit UiRig(engine::FrameSize size = {1280, 800}, engine::Vec3 panel_scale = {0.7f, 1.0f, 1.0f}) {
        register_ui_components(engine::component_registry());
        engine::RunOptions o;
        o.headless = true;
        o.size = size;
        o.asset_root = source_dir() / "assets";
        o.data_dir = chromble::test::fresh_test_folder("ui");
        o.first_scene_name = "no-scene";  // an empty world; the test builds what it needs
        auto b = std::make_unique<engine::HeadlessBackend>(size);
        backend = b.get();
        {
            engine::log::Capture quiet;
            runner = std::make_unique<engine::Runner>(o, std::move(b), std::nullopt);
            step();
        }
        engine::World& w = world();
        root = &w.create_object("UI");
        camera_object = &w.create_object("UICamera", root);
        camera_object->set_tag("Camera");
        camera_object->set_local_position({0, 0, -10});
        camera = &camera_object->add_component<engine::Camera>();
        camera->orthographic_size = 1.0f;
        camera->culling_mask = 1 << ui_layer;
        camera->depth = 5;
        camera->clear_flags = engine::ClearFlags::SolidColor;
        camera->background_color = {0.8f, 0.9f, 1.0f, 1.0f};
        root->add_component<UiRoot>();
        panel = &object("Panel", camera_object, {0, 0, 10});
        panel->set_local_scale(panel_scale);
        step();
    }

    engine::World& world() { return runner->world(); }
    engine::Input& input() { return runner->input(); }
    UiRoot& ui_root() { return *root->get_component<UiRoot>(); }

    // An empty object on the UI layer.
    engine::Object& object(std::string name, engine::Object* parent, engine::Vec3 local = {}) {
        engine::Object& o = world().create_object(std::move(name), parent ? parent : panel);
        o.set_layer(ui_layer);
        o.set_local_position(local);
        return o;
    }
    // A texture widget without a texture (so it draws nothing) of a size.
    template <typename W = TextureWidget>
    W& widget(std::string name, engine::Vec3 local, engine::Vec2 size, engine::Object* parent = nullptr) {
        engine::Object& o = object(std::move(name), parent, local);
        W& w = o.add_component<W>();
        w.set_size(size);
        return w;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runner->step();
    }
    void seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }

    // The screen pixel under a world point, through the UI camera.
    engine::Vec2 screen_of(engine::Vec3 world_point) const {
        const engine::Vec3 s = camera->world_to_screen_point(world_point);
        return {s.x, s.y};
    }
    engine::Vec2 screen_of(const engine::Object& o) const { return screen_of(o.position()); }

    // Mouse: each call is one frame.
    void press(engine::Vec2 p) { input().queue(engine::InputEvent::mouse_down(p)); step(); }
    void move(engine::Vec2 p) { input().queue(engine::InputEvent::mouse_move(p)); step(); }
    void release(engine::Vec2 p) { input().queue(engine::InputEvent::mouse_up(p)); step(); }
    void tap(engine::Vec2 p) { chromble::test::tap_point(input(), p, [this] { step(); }); }
    // A touch event, stepped.
    void touch(int finger, engine::TouchPhase phase, engine::Vec2 p, bool then_step = true) {
        input().queue(engine::InputEvent::touch(finger, phase, p));
        if (then_step) step();
    }

    void resize(engine::FrameSize size) {
        backend->set_size(size);
        step();
    }
};

}  // namespace ui::test
