/*
 * Scrolls a content object along one axis by changing its local position. A press records where
 * finger and content were, moves place the content relative to that start, and release() hands
 * over to CentreOnNearest, to coasting or to a spring, which on_frame then advances. The end
 * positions come from limits(), which relies on the extent last stored by measure(), so
 * content_changed() has to run after items change outside a press. Positions are written through
 * set_offset, which also gives WrapAroundContent its turn.
 */
#include "ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "engine/render/renderer.h"
#include "ui/centre_on_nearest.h"
#include "ui/wrap_around_content.h"

namespace ui {

namespace {

// Below this speed (list units per second) momentum stops.
constexpr float rest_speed = 4.0f;
// A finger that rested this long before lifting throws nothing.
constexpr double throw_window = 0.1;

}  // namespace

void ScrollList::describe(engine::ClassBuilder<ScrollList>& c) {
    Widget::describe(c);
    c.field("content", &ScrollList::content)
        .field("direction", &ScrollList::direction,
               {{"horizontal", ScrollDirection::Horizontal}, {"vertical", ScrollDirection::Vertical}})
        .field("momentum", &ScrollList::momentum)
        .field("deceleration", &ScrollList::deceleration)
        .field("spring", &ScrollList::spring)
        .field("clip", &ScrollList::clip);
}

engine::Object* ScrollList::content_object() const {
    if (engine::Object* o = content.get()) return o;
    return object().child(0);
}

float ScrollList::axis(engine::Vec3 v) const { return direction == ScrollDirection::Horizontal ? v.x : v.y; }

float ScrollList::axis_scale() const {
    const float s = axis(object().world_scale());
    // Callers divide by this, so a zero scale counts as 1.
    return s != 0.0f ? std::abs(s) : 1.0f;
}

float ScrollList::offset() const {
    const engine::Object* c = content_object();
    return c ? axis(c->local_position()) : 0.0f;
}

void ScrollList::set_offset(float v) {
    engine::Object* c = content_object();
    if (!c) return;
    engine::Vec3 p = c->local_position();
    if (direction == ScrollDirection::Horizontal) p.x = v;
    else p.y = v;
    c->set_local_position(p);
    if (auto* wrap = c->get_component<WrapAroundContent>()) wrap->wrap(*this);
}

void ScrollList::spring_to(float target_offset, float strength) {
    springing_ = true;
    // Kept apart from the spring field, so a strength given for one movement does not alter the
    // setting.
    spring_now_ = strength > 0.0f ? strength : spring;
    moving_ = true;
    spring_target_ = target_offset;
    velocity_ = 0.0f;
}

void ScrollList::stop() {
    moving_ = false;
    springing_ = false;
    velocity_ = 0.0f;
}

float ScrollList::resting_offset() const {
    // Speed decays as deceleration^t: the distance still to go is v / -ln(deceleration).
    const float d = std::clamp(deceleration, 1e-4f, 0.9999f);
    // The clamp above keeps the logarithm finite and away from zero. With speed 300 and
    // deceleration 0.05 the way left is 300 / 2.996, about 100 units. The ends of the list are not
    // considered here.
    if (!momentum || velocity_ == 0.0f) return offset();
    return offset() + velocity_ / -std::log(d);
}

void ScrollList::on_create() {
    engine::BoxCollider* box = object().get_component<engine::BoxCollider>();
    if (!box) box = &object().add_component<engine::BoxCollider>();
    (void)box;
    content_changed();
}

void ScrollList::apply_layout() {
    Widget::apply_layout();
    content_changed();
}

void ScrollList::content_changed() {
    if (engine::BoxCollider* box = object().get_component<engine::BoxCollider>()) {
        // Behind the items, so they win a hit over the list.
        box->size = {size.x, size.y, 0.0f};
        // The box is centred on the window whatever the pivot: pivot 0 with width 200 puts its
        // centre at x = 100, pivot 0.5 at 0.
        box->center = {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 1.0f};
    }
    measure();
    apply_clips();
}

// Stores the span of the active items as if the content stood at offset 0, so scrolling does not
// make it stale. An item without a Widget counts as a point. Items 80 wide at 0 and 100 give -40
// to 140 at content scale 1.
void ScrollList::measure() {
    const engine::Object* c = content_object();
    extent_ = {0.0f, 0.0f};
    if (!c) return;
    bool any = false;
    const float cs = axis(c->local_scale());
    for (const engine::Object* item : c->children()) {
        if (!item->active_self()) continue;
        float half = 0.0f;
        if (const Widget* w = item->get_component<Widget>())
            half = 0.5f * std::abs(axis({w->size.x, w->size.y, 0.0f}) * axis(item->local_scale()));
        const float centre = axis(item->local_position());
        const float lo = (centre - half) * cs, hi = (centre + half) * cs;
        extent_ = any ? engine::Vec2{std::min(extent_.x, lo), std::max(extent_.y, hi)} : engine::Vec2{lo, hi};
        any = true;
    }
}

// Lower limit: the content's far edge meets the window's far edge; upper limit: the near edges
// meet. A window from -100 to 100 with an extent of -40 to 360 gives 100 - 360 = -260 and -100 +
// 40 = -60.
engine::Vec2 ScrollList::limits() const {
    const float wlo = direction == ScrollDirection::Horizontal ? -pivot.x * size.x : -pivot.y * size.y;
    const float whi = wlo + axis({size.x, size.y, 0.0f});
    const float clen = extent_.y - extent_.x, wlen = whi - wlo;
    if (clen <= wlen) {
        // A short list rests at its start: left, or top.
        const float rest = direction == ScrollDirection::Horizontal ? wlo - extent_.x : whi - extent_.y;
        return {rest, rest};
    }
    return {whi - extent_.y, wlo - extent_.x};
}

void ScrollList::apply_clips() {
    engine::Object* c = content_object();
    if (!c) return;
    const engine::Rect window{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    for (engine::Renderer* r : c->get_components_in_children<engine::Renderer>(true)) {
        // The window is in the list's own space, hence the list's object goes with it. The other
        // branch is needed to undo a clip after the flag is switched off.
        if (clip) r->set_clip(object(), window);
        else r->clear_clip();
    }
}

bool ScrollList::on_pointer_down(const PointerEvent& e) {
    dragging_ = true;
    drag_pointer_ = e.pointer;
    // Touching a coasting list halts it. The extent is then measured afresh, so the drag works
    // with the items as they are now.
    stop();
    measure();
    drag_start_offset_ = offset();
    drag_start_world_ = axis(e.world);
    last_world_ = drag_start_world_;
    last_time_ = world().time().unscaled_time();
    return true;
}

void ScrollList::on_pointer_move(const PointerEvent& e) {
    if (!dragging_ || e.pointer != drag_pointer_) return;
    const float w = axis(e.world);
    const double now = world().time().unscaled_time();
    const float step = (w - last_world_) / axis_scale();
    const double dt = now - last_time_;
    // Two moves at the same time value would divide by zero, so the speed is left as it was.
    if (dt > 0.0) {
        const float v = static_cast<float>(step / dt);
        velocity_ = 0.6f * v + 0.4f * velocity_;  // smooths a jittery finger
        last_time_ = now;
    }
    last_world_ = w;
    // Worked out from the start of the drag, not from the last position, so the halving below
    // applies once to the whole overshoot and does not build up. With an upper limit of -60, a
    // target of -20 becomes -40.
    float target = drag_start_offset_ + (w - drag_start_world_) / axis_scale();
    const bool wraps = content_object() && content_object()->get_component<WrapAroundContent>();
    if (!wraps) {
        // Past an end the list follows the finger at half speed.
        const engine::Vec2 lim = limits();
        if (target > lim.y) target = lim.y + (target - lim.y) * 0.5f;
        if (target < lim.x) target = lim.x + (target - lim.x) * 0.5f;
    }
    set_offset(target);
}

void ScrollList::on_pointer_up(const PointerEvent& e, bool) {
    if (!dragging_ || e.pointer != drag_pointer_) return;
    // Speed is only updated by moves, so a finger that stops and then lifts would still carry its
    // old speed without this test.
    if (world().time().unscaled_time() - last_time_ > throw_window) velocity_ = 0.0f;
    release();
}

void ScrollList::on_pointer_cancel(const PointerEvent& e) {
    if (!dragging_ || e.pointer != drag_pointer_) return;
    // A cancelled drag must not throw the list; with no speed, release() can only centre it,
    // spring it back or leave it.
    velocity_ = 0.0f;
    release();
}

void ScrollList::release() {
    dragging_ = false;
    engine::Object* c = content_object();
    if (c)
        if (auto* centre = c->get_component<CentreOnNearest>(); centre && centre->active_and_enabled()) {
            // velocity_ is still untouched at this call, so velocity() and resting_offset()
            // describe the throw.
            centre->Recentre();
            return;
        }
    moving_ = momentum && std::abs(velocity_) > rest_speed;
    springing_ = false;
    if (!moving_) {
        velocity_ = 0.0f;
        const bool wraps = c && c->get_component<WrapAroundContent>();
        const engine::Vec2 lim = limits();
        const float o = offset();
        if (!wraps && (o < lim.x || o > lim.y)) spring_to(std::clamp(o, lim.x, lim.y));
    }
}

void ScrollList::on_frame() {
    if (!moving_ || dragging_) return;
    world().request_frame();  // coasting and springing go on until the list rests
    const float dt = static_cast<float>(world().time().unscaled_delta_time());
    if (dt <= 0.0f) return;
    const bool wraps = content_object() && content_object()->get_component<WrapAroundContent>();
    const float o = offset();
    if (springing_) {
        // The exponential makes the pull independent of frame rate: strength 12 over 1/60 s covers
        // 1 - exp(-0.2), about 18% of the way left. It never quite arrives, so the last half unit
        // is jumped.
        const float next = o + (spring_target_ - o) * (1.0f - std::exp(-spring_now_ * dt));
        if (std::abs(spring_target_ - next) < 0.5f) {
            set_offset(spring_target_);
            stop();
        } else {
            set_offset(next);
        }
        return;
    }
    // Raising to the power dt gives the same loss per second at any frame rate: 0.05 over 1/60 s
    // keeps about 95% of the speed.
    velocity_ *= std::pow(std::clamp(deceleration, 0.0f, 1.0f), dt);
    float next = o + velocity_ * dt;
    if (!wraps) {
        const engine::Vec2 lim = limits();
        if (next < lim.x || next > lim.y) {
            // An end reached with speed: the overshoot is cut short and springs back.
            velocity_ *= std::exp(-20.0f * dt);
            if (std::abs(velocity_) < rest_speed * 10.0f) {
                set_offset(next);
                spring_to(std::clamp(next, lim.x, lim.y));
                return;
            }
        }
    }
    set_offset(next);
    if (std::abs(velocity_) < rest_speed) {
        velocity_ = 0.0f;
        moving_ = false;
        if (!wraps) {
            const engine::Vec2 lim = limits();
            if (next < lim.x || next > lim.y) spring_to(std::clamp(next, lim.x, lim.y));
        }
    }
}

}  // namespace ui
