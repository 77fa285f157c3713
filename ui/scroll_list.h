#pragma once
// A window onto a row or column of items that a finger drags: momentum after release,
// spring-back at the ends, items clipped to the window.
//
// Build it as: the ScrollList object (its widget size is the window; a box collider the size
// of the window takes drags that start between items) -> a content object (`content`,
// default the first child) whose children are the items, usually laid out by a Grid. Drags
// that begin on a button inside the list are taken over once they move farther than the
// drag distance (the button then does not click).
//
// With a WrapAroundContent on the content the list never ends: items recycle around. With a
// CentreOnNearest on the content, a released drag springs so the nearest active item sits in
// the middle. Only moves while dragged or moving: a list at rest costs nothing per frame.
//
// Scene fields: the Widget fields (size: the window), content (object), direction
// ("horizontal", "vertical"), momentum (bool), deceleration (share of speed kept per second,
// default 0.05), spring (strength, default 12), clip (bool, default true).

#include "engine/core/class_info.h"
#include "engine/core/ref.h"
#include "ui/ui_input.h"
#include "ui/widget.h"

namespace engine {
class Object;
}

namespace ui {

enum class ScrollDirection { Horizontal, Vertical };

class ScrollList : public Widget, public PointerTarget {
public:
    static constexpr const char* class_name = "ScrollList";
    static void describe(engine::ClassBuilder<ScrollList>& c);

    engine::Ref<engine::Object> content;
    ScrollDirection direction = ScrollDirection::Horizontal;
    bool momentum = true;
    float deceleration = 0.05f;
    float spring = 12.0f;
    bool clip = true;

    engine::Object* content_object() const;
    // Content offset along the scroll axis, in the content's parent's units (its local x or y).
    float offset() const;
    void set_offset(float v);
    // Springs the content to an offset (CentreOnNearest uses it); strength 0: `spring`.
    void spring_to(float target_offset, float strength = 0.0f);
    // Stops any motion where it is.
    void stop();
    bool dragging() const { return dragging_; }
    bool moving() const { return moving_; }
    float velocity() const { return velocity_; }

    // Lets the list work its bounds and clips out again (items added or removed).
    void content_changed();
    // The content extent (min, max) along the axis in the list's local units, at offset 0.
    engine::Vec2 content_extent() const { return extent_; }

    // PointerTarget
    bool on_pointer_down(const PointerEvent& e) override;
    void on_pointer_move(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e, bool over) override;
    void on_pointer_cancel(const PointerEvent& e) override;
    bool takes_drags() const override { return true; }

protected:
    void on_create() override;
    void apply_layout() override;
    void on_frame() override;

private:
    float axis(engine::Vec3 v) const;
    float axis_scale() const;  // world units per list-local unit along the axis
    void measure();
    void apply_clips();
    void release();
    // The offset limits that keep the content inside the window (min <= max).
    engine::Vec2 limits() const;

    bool dragging_ = false;
    bool moving_ = false;
    bool springing_ = false;
    float spring_target_ = 0.0f;
    float spring_now_ = 0.0f;
    float velocity_ = 0.0f;       // offset units per second
    float drag_start_offset_ = 0.0f;
    float drag_start_world_ = 0.0f;
    float last_world_ = 0.0f;
    double last_time_ = 0.0;
    int drag_pointer_ = 0;
    engine::Vec2 extent_{0.0f, 0.0f};
};

}  // namespace ui
