#pragma once
// The UI's pointer path and layout pass, one per World (made by the first widget that needs
// it, on a hidden object kept across scene loads).
//
// Pointer path: backend -> engine::Input -> here -> the widget's PointerTarget. At the start
// of every frame, before any component's per-frame call, each press that began this frame
// (the mouse button or a touch) is hit-tested against the UI's colliders (those on an object
// with a widget, or under a PointerTarget) through every camera that shows the point: the
// camera drawn last (highest depth; then the later one) is asked first, and within a camera
// the topmost collider wins (highest sorting order of its renderer, then nearest, then
// created later). Other colliders (the canvas's) neither count nor block. A press that hits
// a UI collider is the UI's: it is
// marked consumed in Input (Input::pointer_consumed), so the canvas does not paint with it.
// The press then belongs to the first PointerTarget on the hit object or above it; moves and
// the release go to that target alone. When a pressed pointer moves farther than the drag
// distance, an ancestor that takes drags (a scroll list) takes the press over, and the first
// target gets a cancel. Every finger is its own pointer; the mouse a platform emulates from
// a touch follows that touch and is never a second press. A release away from where the
// target last saw the pointer (the last move and the lift came within one frame) reaches the
// target as a move first, so what follows the finger ends where the finger lifted.
//
// Double taps act once: a press that begins within `double_tap_seconds` of the last press that
// was let through, and within `double_tap_distance` of where that one began (and did not move
// away from: a drag is no tap), reaches nothing —
// no widget and not the canvas (it is consumed). A child's double tap on a card would otherwise
// also tap whatever the next screen has there. A quick second tap elsewhere counts.
//
// Layout pass: widgets marked dirty are laid out before the frame is drawn (and at the start
// of a frame, so hit tests see fresh sizes); a changed screen size or UI camera view relays
// out that root.

#include <optional>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/screen_target.h"

namespace engine {
class Camera;
class Collider;
class World;
}  // namespace engine

namespace ui {

class Grid;
class UiRoot;
class Widget;

struct PointerEvent {
    int pointer = 0;               // engine::Input::mouse_pointer or a finger id
    engine::Vec2 screen;           // now, screen pixels from the bottom left
    engine::Vec2 press_screen;     // where the press began
    engine::Camera* camera = nullptr;  // the UI camera the press went through
    engine::Vec3 world;            // `screen` in world space through that camera
};

// A component that takes pointer presses on its object (or on objects below it that have no
// target of their own).
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // A press began on this target's object; false declines it (it goes to the next target up).
    virtual bool on_pointer_down(const PointerEvent& e) = 0;
    virtual void on_pointer_move(const PointerEvent&) {}
    // The press ended; `over` tells whether the pointer is still over the object pressed.
    virtual void on_pointer_up(const PointerEvent&, bool /*over*/) {}
    // The press was taken away (a drag went to a scroll list, the object went inactive).
    virtual void on_pointer_cancel(const PointerEvent&) {}
    // Takes over presses that turn into drags on targets below it.
    virtual bool takes_drags() const { return false; }
    // Takes a press on a target below it before that target does (a moving list that a finger
    // stops: the item under the finger is not tapped).
    virtual bool takes_presses_now() const { return false; }
};

struct UiHit {
    engine::Collider* collider = nullptr;
    engine::Camera* camera = nullptr;
    engine::Vec3 point;
};

class UiInput : public engine::Component, public engine::FrameHooks, public engine::ScreenHitTest {
public:
    static constexpr const char* class_name = "UiInput";
    static void describe(engine::ClassBuilder<UiInput>&) {}

    // The world's UiInput, made when there is none yet (null for a storage world). It is
    // also the world's service of this class.
    static UiInput* of(engine::World& world);
    // The world's UiInput when it exists.
    static UiInput* find(const engine::World& world);

    // How far (screen pixels at 1280 x 800; scaled with the screen) a press moves before it
    // becomes a drag.
    float drag_distance = 12.0f;
    double double_tap_seconds = 0.35;
    float double_tap_distance = 40.0f;  // screen pixels at 1280 x 800, scaled like drag_distance

    // The topmost UI collider at a screen point; nullopt when the UI is not there.
    std::optional<UiHit> hit_test(engine::Vec2 screen) const;
    // The world's ScreenHitTest while this UiInput is the world's: scripted presses by object
    // path see what a tap would. Off the UI it answers with the engine's rule.
    const engine::Collider* collider_at(engine::Vec2 screen) const override;

    // Layout.
    void queue_layout(Widget& w);
    void queue_grid(Grid& g);
    void flush_layout();
    void add_root(UiRoot& root);
    void remove_root(UiRoot& root);

    // The pointers the UI holds now (for tests and diagnostics).
    std::size_t pressed_count() const { return presses_.size(); }

    // FrameHooks
    void begin_frame(engine::World& world) override;

protected:
    void on_create() override;
    void on_destroy() override;

private:
    struct Press {
        int pointer = 0;
        engine::Ref<engine::Component> target;  // the PointerTarget component
        engine::Ref<engine::Object> object;     // the object hit
        engine::Vec2 start;
        engine::Vec2 last;  // where the target last saw the pointer
        engine::Camera* camera = nullptr;
        bool dragging = false;
    };
    struct LayoutPass : engine::FrameHooks {
        UiInput* owner = nullptr;
        void render(engine::World&) override { owner->flush_layout(); }
    };

    void follow_screen();
    // True (and the press consumed) when a press beginning now at p repeats the last one.
    bool repeats_last_press(int pointer, engine::Vec2 p);
    // A press that moves away from where it began is a drag, not a tap to repeat.
    void note_move(int pointer, engine::Vec2 p);
    float screen_scale() const;
    void pointer_down(int pointer, engine::Vec2 p);
    void pointer_move(int pointer, engine::Vec2 p);
    void pointer_up(int pointer, engine::Vec2 p, bool cancelled);
    PointerEvent event_for(const Press& press, int pointer, engine::Vec2 p) const;
    // A widget's collider, or one under a PointerTarget; a canvas's mesh collider is not.
    static bool is_ui_collider(const engine::Collider& collider);

    LayoutPass layout_pass_;
    std::vector<engine::Ref<Widget>> dirty_;
    std::vector<engine::Ref<Widget>> flushing_;
    std::vector<engine::Ref<Grid>> dirty_grids_;
    std::vector<engine::Ref<Grid>> grids_now_;
    std::vector<engine::Ref<UiRoot>> roots_;
    std::vector<Press> presses_;
    mutable std::vector<engine::Camera*> cameras_;  // scratch of one hit test
    bool mouse_follows_touch_ = false;  // the mouse press is a platform's copy of a touch
    bool pressed_before_ = false;  // the last press let through, while it can be repeated
    int last_pointer_ = 0;
    double last_press_time_ = 0.0;
    engine::Vec2 last_press_;
};

}  // namespace ui
