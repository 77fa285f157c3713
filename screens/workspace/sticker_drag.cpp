/*
 * Lets a pressed sticker follow one pointer and decides on release whether it stays or shrinks
 * away. A press stores the pointer, the start position and the grip; moves apply the grip, and the
 * release reports the step and then tests for a throw. The throw test works in screen pixels,
 * because the sticker, the trash and the page may be seen through different cameras. on_frame()
 * acts only during the shrinking that a throw starts.
 */
#include "screens/workspace/sticker_drag.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "screens/workspace/canvas_controls.h"
#include "screens/workspace/page_frame.h"
#include "ui/ui_root.h"
#include "ui/widget.h"

namespace chromble {

namespace {

// The middle of an object's widget on the screen (pixels from the bottom left), if it shows.
bool MiddleOnScreen(const engine::Object& o, engine::Vec2& out) {
    const ui::Widget* widget = o.get_component<ui::Widget>();
    const ui::UiRoot* root = widget ? widget->ui_root() : nullptr;
    const engine::Camera* camera = root ? root->camera() : nullptr;
    if (!camera) return false;
    const engine::Rect r = widget->world_rect();
    const engine::Vec3 s = camera->world_to_screen_point({r.x + r.width / 2, r.y + r.height / 2, o.position().z});
    out = {s.x, s.y};
    return true;
}

engine::Rect ScreenRect(const engine::Object& o) {
    const ui::Widget* widget = o.get_component<ui::Widget>();
    const ui::UiRoot* root = widget ? widget->ui_root() : nullptr;
    const engine::Camera* camera = root ? root->camera() : nullptr;
    if (!camera) return {};
    const engine::Rect r = widget->world_rect();
    const engine::Vec3 a = camera->world_to_screen_point({r.x, r.y, o.position().z});
    const engine::Vec3 b = camera->world_to_screen_point({r.xMax(), r.yMax(), o.position().z});
    // Taking the smaller corner and absolute differences keeps the width and height from going
    // negative, which Inside() relies on.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Inside(const engine::Rect& r, engine::Vec2 p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

template <typename T> T* FindAbove(engine::Object& from) {
    // Starts at the parent, so a component on the object itself is not found.
    for (engine::Object* o = from.parent(); o; o = o->parent())
        if (T* found = o->get_component<T>()) return found;
    return nullptr;
}

}  // namespace

void StickerDrag::describe(engine::ClassBuilder<StickerDrag>& c) {
    c.field("page", &StickerDrag::page).field("trash", &StickerDrag::trash);
}

void StickerDrag::FitCollider() {
    auto* box = object().get_component<engine::BoxCollider>();
    if (!box) box = &object().add_component<engine::BoxCollider>();
    const auto* widget = object().get_component<ui::Widget>();
    if (!widget) return;
    box->size = {widget->size.x, widget->size.y, 0.0f};
    // The centre is measured from the pivot: a widget 100 wide with pivot 0 gets its centre at 50,
    // and with pivot 0.5 at 0.
    box->center = {(0.5f - widget->pivot.x) * widget->size.x, (0.5f - widget->pivot.y) * widget->size.y, 0.0f};
}

bool StickerDrag::on_pointer_down(const ui::PointerEvent& e) {
    if (dragging_ || leaving_) return true;  // a second finger on a held sticker does not take it over
    dragging_ = true;
    pointer_ = e.pointer;
    start_ = object().position();
    // Keeps the sticker from jumping to the finger. Held at x 10 by a finger at 8, the grip is 2,
    // so a finger moved to 20 puts the sticker at 22.
    grab_ = {start_.x - e.world.x, start_.y - e.world.y, 0.0f};
    return true;
}

void StickerDrag::on_pointer_move(const ui::PointerEvent& e) {
    if (!dragging_ || e.pointer != pointer_) return;
    const engine::Vec3 p = object().position();
    object().set_position({e.world.x + grab_.x, e.world.y + grab_.y, p.z});
}

void StickerDrag::on_pointer_up(const ui::PointerEvent& e, bool) {
    if (!dragging_ || e.pointer != pointer_) return;
    dragging_ = false;
    if (object().position() == start_) return;  // a tap moves nothing
    // Reported before the throw test, while the sticker is still active and at full size, so a
    // move and a throw both pass through here with the position from the press.
    if (CanvasControls* controls = FindAbove<CanvasControls>(object())) controls->StickerMoved(object(), start_, true);
    if (ThrownAway()) {
        leaving_ = true;
        leftFor_ = 0.0f;
    }
}

bool StickerDrag::ThrownAway() const {
    engine::Vec2 middle;
    if (!MiddleOnScreen(object(), middle)) return false;
    // A hidden trash button takes nothing, though the page test below still applies.
    if (const engine::Object* bin = trash.get(); bin && bin->active_in_hierarchy() && Inside(ScreenRect(*bin), middle))
        return true;
    const PageFrame* frame = page.get();
    const engine::Rect sheet = frame ? frame->PageOnScreen() : engine::Rect{};
    // Without a page rectangle the width is 0 and the sticker stays; otherwise a missing frame
    // would make every dropped sticker count as off the page.
    return sheet.width > 0.0f && !Inside(sheet, middle);
}

void StickerDrag::on_frame() {
    if (!leaving_) return;
    // Unscaled time lets the shrinking go on when the game's time is slowed or paused. After 0.05
    // of the 0.2 seconds the scale is 0.75.
    leftFor_ += object().world().time().unscaled_delta_time();
    const float left = std::max(0.0f, 1.0f - leftFor_ / kThrowSeconds);
    object().set_local_scale({left, left, 1.0f});
    if (left > 0.0f) return;
    // The sticker is switched off, not destroyed, so it can be brought back. Clearing leaving_
    // lets it be pressed again, and the scale is reset after hiding so that it returns at full
    // size without flashing up now.
    leaving_ = false;
    object().set_active(false);
    object().set_local_scale({1.0f, 1.0f, 1.0f});
}

}  // namespace chromble
