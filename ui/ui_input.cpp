/*
 * Turns touches and the mouse into pointer events for interface targets, and lays out queued
 * widgets and grids. The instance registered as the world's service flushes layout at the start of
 * a frame and then reads input, so presses are tested against laid-out widgets. A press goes
 * through the hit test to a target and is stored as a Press under its pointer id; later moves and
 * the release find it by that id. Crossing the drag threshold may hand the press to another
 * target. A down must come first: moves and releases without a stored Press do nothing.
 */
#include "ui/ui_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "ui/grid.h"
#include "ui/ui_root.h"
#include "ui/widget.h"

namespace ui {

namespace {

constexpr const char* object_name = "UiInput";

// The first PointerTarget on `o` or above it, starting at `o`.
engine::Component* target_from(engine::Object* o, bool drags_only) {
    // The nearest object wins, and on one object the earlier component. Disabled or dying
    // components are passed over, so a disabled button lets the search go on to its parents.
    for (; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->pending_destroy() || !c->active_and_enabled()) continue;
            if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && (!drags_only || t->takes_drags())) return c.get();
        }
    }
    return nullptr;
}

PointerTarget* as_target(engine::Component* c) { return c ? dynamic_cast<PointerTarget*>(c) : nullptr; }

// Draw order of what a collider belongs to: its renderer's sorting order.
int sorting_order_of(const engine::Object& o) {
    if (const auto* r = o.get_component<engine::Renderer>()) return r->sorting_order;
    if (const auto* w = o.get_component<Widget>()) return w->depth;
    return 0;
}

// A scroll list clips its items: a point outside the clip does not hit them.
bool inside_clip(const engine::Object& o, engine::Vec3 p) {
    const auto* r = o.get_component<engine::Renderer>();
    engine::Rect clip;
    // Without a renderer or a clip the point counts as inside; points exactly on the clip's edge
    // count too.
    if (!r || !r->clip_rect(clip)) return true;
    return p.x >= clip.x && p.x <= clip.xMax() && p.y >= clip.y && p.y <= clip.yMax();
}

}  // namespace

UiInput* UiInput::find(const engine::World& world) { return world.service<UiInput>(); }

UiInput* UiInput::of(engine::World& world) {
    // Storage worlds get no instance, so callers must cope with null.
    if (world.is_storage()) return nullptr;
    if (UiInput* u = find(world)) return u;
    engine::Object& o = world.create_object(object_name);
    o.keep_across_loads();
    return &o.add_component<UiInput>();
}

void UiInput::on_create() {
    // A second instance returns before it registers anything. on_destroy makes the same test, so
    // destroying the spare one leaves the first one's services and hooks in place.
    if (UiInput* other = find(world()); other && other != this) {
        engine::log::warning("UiInput: a world has one; the second one does nothing");
        return;
    }
    world().set_service<UiInput>(this);
    world().set_service<engine::ScreenHitTest>(this);
    layout_pass_.owner = this;
    world().add_frame_hooks(this);                 // after the runner's: input is polled by then
    world().add_frame_hooks(&layout_pass_, true);  // before the runner's render
}

void UiInput::on_destroy() {
    if (find(world()) != this) return;
    world().set_service<UiInput>(nullptr);
    // Removed only while it is still this object: another hit tester may have been set since.
    if (world().service<engine::ScreenHitTest>() == this) world().set_service<engine::ScreenHitTest>(nullptr);
    world().remove_frame_hooks(this);
    world().remove_frame_hooks(&layout_pass_);
}

// ---- Layout ----------------------------------------------------------------------------

void UiInput::queue_layout(Widget& w) {
    // The flag keeps a widget in the queue once, however often it is marked dirty before the next
    // flush.
    if (w.queued_) return;
    w.queued_ = true;
    dirty_.emplace_back(&w);
}

// Rounds stop at eight, so widgets that keep marking each other dirty cannot hang the frame. What
// is left stays in dirty_ with its flag set and waits for the next flush.
void UiInput::flush_layout() {
    follow_screen();
    // Laying out may mark more widgets dirty (a label resizes): take rounds until none is.
    for (int round = 0; round < 8 && !dirty_.empty(); ++round) {
        // The swap lets layout_now queue widgets into dirty_ while this round walks flushing_;
        // appending to the list being walked could invalidate the loop. Both vectors keep their
        // storage for reuse.
        flushing_.swap(dirty_);
        dirty_.clear();
        for (const engine::Ref<Widget>& r : flushing_) {
            Widget* w = r.get();
            if (!w) continue;
            // Cleared before layout_now so that the widget can be queued again by its own layout.
            // An inactive widget also leaves the queue, without being laid out.
            w->queued_ = false;
            if (w->object().active_in_hierarchy()) w->layout_now();
        }
        flushing_.clear();
    }
    // Grids last: their children have their sizes by now.
    grids_now_.swap(dirty_grids_);
    // Grids queued during Reposition go into this emptied list and wait for the next flush.
    // queue_grid does not filter duplicates; the dirty test below skips a grid that no longer
    // needs the work.
    dirty_grids_.clear();
    for (const engine::Ref<Grid>& r : grids_now_)
        if (Grid* g = r.get(); g && g->dirty()) g->Reposition();
    grids_now_.clear();
}

void UiInput::queue_grid(Grid& g) { dirty_grids_.emplace_back(&g); }

void UiInput::add_root(UiRoot& root) {
    if (std::find(roots_.begin(), roots_.end(), &root) == roots_.end()) roots_.emplace_back(&root);
}

void UiInput::remove_root(UiRoot& root) {
    // Drops references to roots that are already gone along with the given one.
    std::erase_if(roots_, [&](const engine::Ref<UiRoot>& r) { return r.empty() || r.get() == &root; });
}

void UiInput::follow_screen() {
    // A comparison per root: layout itself runs only when something changed.
    for (const engine::Ref<UiRoot>& r : roots_)
        if (UiRoot* root = r.get(); root && root->active_and_enabled()) root->follow_screen();
}

// ---- Hit testing ------------------------------------------------------------------------

bool UiInput::is_ui_collider(const engine::Collider& collider) {
    // A Widget counts on the collider's own object, while a pointer target also counts on a
    // parent. So a plain picture blocks what is behind it, though nothing may react to the press.
    const engine::Object& o = collider.object();
    if (o.get_component<Widget>()) return true;
    return target_from(const_cast<engine::Object*>(&o), false) != nullptr;
}

std::optional<UiHit> UiInput::hit_test(engine::Vec2 screen) const {
    // Scratch list kept between calls to save allocating; it is rebuilt here each time, so nothing
    // may rely on its contents afterwards.
    cameras_.clear();
    world().for_each<engine::Camera>([&](engine::Camera& c) {
        if (c.active_and_enabled() && c.pixel_rect().contains(screen)) cameras_.push_back(&c);
    });
    // Drawn last is on top: highest depth first; of equal depths the later one.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth > b->depth; });
    // Reverses each run of equal depths. Cameras visited as A (depth 0), B (1), C (1) sort to B,
    // C, A and end as C, B, A. The sort has to be stable for this, and i + 1 < size() keeps an
    // empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < cameras_.size(); ++i) {
        std::size_t j = i;
        while (j + 1 < cameras_.size() && cameras_[j + 1]->depth == cameras_[i]->depth) ++j;
        std::reverse(cameras_.begin() + static_cast<long>(i), cameras_.begin() + static_cast<long>(j) + 1);
        i = j;
    }

    for (engine::Camera* cam : cameras_) {
        const engine::Ray ray = cam->screen_point_to_ray(screen);
        const float far = cam->far_clip_plane - cam->near_clip_plane;
        const std::uint32_t mask = static_cast<std::uint32_t>(cam->culling_mask);
        std::optional<UiHit> best;
        int best_order = 0;
        float best_distance = 0.0f;
        world().for_each<engine::Collider>([&](engine::Collider& col) {
            if (!col.active_and_enabled()) return;
            const int layer = col.object().layer();
            // The range test comes before the shift, since shifting by a negative count or by 32
            // and more is undefined. Layer 5 needs bit 0x20 in the camera's mask.
            if (layer < 0 || layer > 31 || !(mask & (1u << layer)) || !is_ui_collider(col)) return;
            std::optional<engine::ShapeHit> hit = col.intersect(ray, far);
            if (!hit || !inside_clip(col.object(), hit->point)) return;
            // Sorting order decides before distance: order 5 at distance 9 beats order 3 at
            // distance 1. Distance counts only between equal orders, where the nearer collider
            // wins.
            const int order = sorting_order_of(col.object());
            // Later colliders win ties: drawn later, they are on top.
            if (best && (order < best_order || (order == best_order && hit->distance > best_distance))) return;
            best = UiHit{&col, cam, hit->point};
            best_order = order;
            best_distance = hit->distance;
        });
        // A hit under an upper camera ends the search, whatever sorting orders the cameras below
        // it would offer.
        if (best) return best;
    }
    return std::nullopt;
}

const engine::Collider* UiInput::collider_at(engine::Vec2 screen) const {
    // The interface comes first; the general search runs only where no interface collider is hit.
    if (std::optional<UiHit> hit = hit_test(screen)) return hit->collider;
    return engine::topmost_collider_at(world(), screen);
}

// ---- Pointers ---------------------------------------------------------------------------

PointerEvent UiInput::event_for(const Press& press, int pointer, engine::Vec2 p) const {
    PointerEvent e;
    e.pointer = pointer;
    e.screen = p;
    e.press_screen = press.start;
    e.camera = press.camera;
    // The world position lies on the camera's near plane, not on the collider that was hit;
    // without a camera it keeps its default.
    if (press.camera) e.world = press.camera->screen_to_world_point({p.x, p.y, press.camera->near_clip_plane});
    return e;
}

void UiInput::pointer_down(int pointer, engine::Vec2 p) {
    std::optional<UiHit> hit = hit_test(p);
    if (!hit) return;
    // Consumed as soon as the interface is hit, before a target is asked, so the pointer is taken
    // even if every target refuses the press.
    if (auto* input = world().service<engine::Input>()) input->consume_pointer(pointer);
    Press press;
    press.pointer = pointer;
    press.start = p;
    press.last = p;
    press.camera = hit->camera;
    // Keeps a press that no target accepted on record while the object lives; begin_frame drops a
    // press once both target and object are gone.
    press.object = &hit->collider->object();
    const PointerEvent e = event_for(press, pointer, p);
    // A moving list above the hit stops under the finger and keeps the press.
    for (engine::Object* o = &hit->collider->object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<PointerTarget*>(c.get());
                t && c->active_and_enabled() && t->takes_presses_now() && t->on_pointer_down(e)) {
                press.target = c.get();
                presses_.push_back(press);
                return;
            }
    // The first target on the way up that accepts the press gets it.
    for (engine::Object* o = &hit->collider->object(); o;) {
        engine::Component* c = target_from(o, false);
        if (!c) break;
        if (as_target(c)->on_pointer_down(e)) {
            press.target = c;
            break;
        }
        // After a refusal the search resumes at the parent, so another target on the same object
        // is not asked.
        o = c->object().parent();
    }
    presses_.push_back(press);
}

void UiInput::pointer_move(int pointer, engine::Vec2 p) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& pr) { return pr.pointer == pointer; });
    if (it == presses_.end()) return;
    Press& press = *it;
    // pointer_up compares the release point with this to see whether a last move is still owed.
    press.last = p;
    engine::Component* c = press.target.get();
    if (!press.dragging && c) {
        const UiRoot* root = nullptr;
        if (press.camera)
            for (engine::Object* o = &press.camera->object(); o && !root; o = o->parent()) root = o->get_component<UiRoot>();
        // The threshold is in interface units: at 2 pixels per unit the finger must travel twice
        // as many pixels as at 1. The floor of 0.25 keeps it from shrinking to nothing on a tiny
        // view.
        const float scale = root ? std::max(root->pixels_per_unit(), 0.25f) : 1.0f;
        const engine::Vec2 d{p.x - press.start.x, p.y - press.start.y};
        // Measured from where the press began, not from the last move, so a slow drag crosses it
        // too. Once it is crossed, dragging stays set and the handover below is not tried again
        // for this press.
        if (std::sqrt(d.x * d.x + d.y * d.y) > drag_distance * scale) {
            press.dragging = true;
            // A drag that began on a button inside a scroll list is the list's.
            if (!as_target(c)->takes_drags()) {
                if (engine::Component* dragger = target_from(c->object().parent(), true)) {
                    as_target(c)->on_pointer_cancel(event_for(press, pointer, p));
                    // The new target gets a down at the original press point and then, at the end
                    // of this method, the move to p, so it sees the distance already travelled. If
                    // it refuses, the press goes on without a target, as the old one has been
                    // cancelled.
                    PointerEvent start = event_for(press, pointer, press.start);
                    if (as_target(dragger)->on_pointer_down(start)) press.target = dragger;
                    else press.target = nullptr;
                    c = press.target.get();
                }
            }
        }
    }
    // A disabled target gets no moves but keeps the press; if it is still disabled at the release,
    // it is cancelled there.
    if (c && c->active_and_enabled()) as_target(c)->on_pointer_move(event_for(press, pointer, p));
}

void UiInput::pointer_up(int pointer, engine::Vec2 p, bool cancelled) {
    auto find = [&] {
        return std::find_if(presses_.begin(), presses_.end(), [&](const Press& pr) { return pr.pointer == pointer; });
    };
    auto it = find();
    if (it == presses_.end()) return;
    // A release away from the last known point is first played as a move, so a quick flick can
    // still become a drag and change target. The lookup is repeated because the target's code has
    // run in between.
    if (!cancelled && (it->last.x != p.x || it->last.y != p.y)) {
        pointer_move(pointer, p);
        it = find();
        if (it == presses_.end()) return;
    }
    // Copied and erased before the target is told, so the press is already over when its handler
    // runs, and no iterator is held across the call.
    const Press press = *it;
    presses_.erase(it);
    engine::Component* c = press.target.get();
    if (!c) return;
    const PointerEvent e = event_for(press, pointer, p);
    if (cancelled || !c->active_and_enabled()) {
        as_target(c)->on_pointer_cancel(e);
        return;
    }
    // Over the same target: the release point hits the object pressed or something below the
    // target (its icon, its label).
    bool over = false;
    if (std::optional<UiHit> hit = hit_test(p)) {
        const engine::Object& o = hit->collider->object();
        over = &o == &c->object() || o.is_descendant_of(c->object());
    }
    as_target(c)->on_pointer_up(e, over);
}

float UiInput::screen_scale() const {
    // Uses the first root still alive, unlike pointer_move, which looks for the root above the
    // press's camera.
    for (const engine::Ref<UiRoot>& root : roots_)
        if (root) return std::max(root->pixels_per_unit(), 0.25f);
    return 1.0f;
}

void UiInput::note_move(int pointer, engine::Vec2 p) {
    if (!pressed_before_ || pointer != last_pointer_) return;
    const engine::Vec2 d{p.x - last_press_.x, p.y - last_press_.y};
    // Moving well away forgets the last press, so a quick new press back at the old place is not
    // taken for a repeat.
    if (std::sqrt(d.x * d.x + d.y * d.y) > double_tap_distance * screen_scale()) pressed_before_ = false;
}

bool UiInput::repeats_last_press(int pointer, engine::Vec2 p) {
    const double now = world().time().unscaled_time();
    const engine::Vec2 d{p.x - last_press_.x, p.y - last_press_.y};
    // Another finger can repeat the press too, since the pointer id is not compared. Time is
    // unscaled, so pausing the app does not stretch the window.
    const bool repeat = pressed_before_ && now - last_press_time_ < double_tap_seconds &&
                        std::sqrt(d.x * d.x + d.y * d.y) <= double_tap_distance * screen_scale();
    if (repeat) {
        // A repeat is consumed but gets no Press, so its moves and release find nothing. The
        // stored time is left alone: if a press counts at 0, one at 0.8 of the window is dropped
        // and one at 1.2 counts again, even after the dropped one.
        if (auto* input = world().service<engine::Input>()) input->consume_pointer(pointer);
        return true;
    }
    pressed_before_ = true;
    last_pointer_ = pointer;
    last_press_time_ = now;
    last_press_ = p;
    return false;
}

void UiInput::begin_frame(engine::World& world) {
    flush_layout();
    engine::Input* input = world.service<engine::Input>();
    // Layout has already run by now, so it works in a world without input as well.
    if (!input) return;

    // Touches: each finger on its own.
    bool touch_active = false;
    for (const engine::Touch& t : input->touches()) {
        switch (t.phase) {
            case engine::TouchPhase::Began:
                if (!repeats_last_press(t.finger_id, t.position)) pointer_down(t.finger_id, t.position);
                break;
            case engine::TouchPhase::Moved:
                note_move(t.finger_id, t.position);
                pointer_move(t.finger_id, t.position);
                break;
            case engine::TouchPhase::Stationary: break;
            case engine::TouchPhase::Ended: pointer_up(t.finger_id, t.position, false); break;
            case engine::TouchPhase::Cancelled: pointer_up(t.finger_id, t.position, true); break;
        }
        // Set for ended and cancelled touches too, so a mouse press arriving in the same frame as
        // the touch's end is still recognised as its copy.
        touch_active = true;
    }

    // The mouse. A press while a finger is down is the platform's copy of that touch: it is
    // not a second press, and it is the UI's when the touch is.
    const int mouse = engine::Input::mouse_pointer;
    if (input->mouse_button_down(0)) {
        // Remembered until the button is released, because the finger may be gone from the touch
        // list while the copied button is still held.
        mouse_follows_touch_ = touch_active;
        if (mouse_follows_touch_) {
            const auto touches = input->touches();
            if (!touches.empty() && input->pointer_consumed(touches.front().finger_id)) input->consume_pointer(mouse);
        } else if (!repeats_last_press(mouse, input->mouse_position())) {
            pointer_down(mouse, input->mouse_position());
        }
    } else if (input->mouse_button(0) && !mouse_follows_touch_) {
        note_move(mouse, input->mouse_position());
        pointer_move(mouse, input->mouse_position());
    }
    // Tested apart from the press above, so a click that goes down and up within one frame gets
    // both events.
    if (input->mouse_button_up(0)) {
        if (!mouse_follows_touch_) pointer_up(mouse, input->mouse_position(), false);
        mouse_follows_touch_ = false;
    }

    // Presses whose target went away end as cancelled.
    std::erase_if(presses_, [](const Press& p) { return p.target.empty() && p.object.empty(); });
}

}  // namespace ui
