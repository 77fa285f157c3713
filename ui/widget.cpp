/*
 * Works out where an anchored widget sits in world space and how large it is. The setters and
 * on_enable() go through mark_dirty(), which queues the widget with UiInput, while layout_now()
 * does the work at once. apply_layout() takes the visible rect and the unit from the nearest
 * UiRoot, splits the anchor into one rule per axis and places each axis with place_axis().
 */
#include "ui/widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "ui/button.h"
#include "ui/ui_input.h"
#include "ui/ui_root.h"

namespace ui {

namespace {

// Which edge or middle each axis of an anchor holds to: -1 low edge, 0 centre, 1 high edge,
// 2 stretch, 3 free.
struct AxisRule {
    int x, y;
};

AxisRule rule_of(Anchor a) {
    switch (a) {
        case Anchor::None: return {3, 3};
        case Anchor::Centre: return {0, 0};
        case Anchor::Left: return {-1, 0};
        case Anchor::Right: return {1, 0};
        case Anchor::Top: return {0, 1};
        case Anchor::Bottom: return {0, -1};
        case Anchor::TopLeft: return {-1, 1};
        case Anchor::TopRight: return {1, 1};
        case Anchor::BottomLeft: return {-1, -1};
        case Anchor::BottomRight: return {1, -1};
        case Anchor::Stretch: return {2, 2};
        case Anchor::StretchTop: return {2, 1};
        case Anchor::StretchBottom: return {2, -1};
        case Anchor::StretchLeft: return {-1, 2};
        case Anchor::StretchRight: return {1, 2};
        // Cover is placed like Centre; apply_layout() resizes it first.
        case Anchor::Cover: return {0, 0};
    }
    return {3, 3};
}

// Places one axis: returns the pivot's world coordinate, and for stretch the new world extent.
float place_axis(int rule, float lo, float hi, float offset, float pivot, float& extent) {
    switch (rule) {
        // With lo = 0, offset 10, pivot 0.5 and extent 100 the pivot lands at 60, which puts the
        // low edge at 10.
        case -1: return lo + offset + pivot * extent;
        // The offset counts inwards: with hi = 800 and the same widget the pivot lands at 740 and
        // the high edge at 790.
        case 1: return hi - offset - (1.0f - pivot) * extent;
        case 0: return (lo + hi) * 0.5f + offset + (pivot - 0.5f) * extent;
        case 2:
            // The caller's extent is overwritten. A visible width of 1000 with offset 20 gives
            // 960; an offset too large for the view gives 0, not a negative size.
            extent = std::max(hi - lo - 2.0f * offset, 0.0f);
            return lo + offset + pivot * extent;
    }
    return 0.0f;
}

}  // namespace

void Widget::set_size(engine::Vec2 s) {
    if (s == size) return;
    size = s;
    mark_dirty();
}

void Widget::set_pivot(engine::Vec2 p) {
    if (p == pivot) return;
    pivot = p;
    mark_dirty();
}

void Widget::set_anchor(Anchor a, engine::Vec2 offset) {
    // There is no test for equal values here, so setting the same anchor again still asks for a
    // layout.
    anchor = a;
    anchor_offset = offset;
    mark_dirty();
}

void Widget::set_depth(int d) {
    if (d == depth) return;
    depth = d;
    mark_dirty();
}

engine::Vec2 Widget::world_size() const {
    const engine::Vec3 s = object().world_scale();
    return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

engine::Rect Widget::world_rect() const {
    const engine::Vec3 p = object().position();
    const engine::Vec2 ws = world_size();
    return {p.x - pivot.x * ws.x, p.y - pivot.y * ws.y, ws.x, ws.y};
}

void Widget::mark_dirty() {
    // An inactive widget need not be queued, because on_enable() marks it dirty when it is shown.
    if (queued_ || !object().active_in_hierarchy()) return;
    if (UiInput* input = UiInput::of(world())) input->queue_layout(*this);
}

void Widget::layout_now() {
    // Runs before the collider is fitted, because cover and stretch anchors change the size.
    apply_layout();
    // A button's collider follows its widget's size and pivot.
    if (Button* b = object().get_component<Button>()) b->fit_collider();
}

UiRoot* Widget::ui_root() const {
    for (const engine::Object* o = &object(); o; o = o->parent())
        if (UiRoot* r = o->get_component<UiRoot>()) return r;
    return nullptr;
}

void Widget::set_dimmed(bool d) {
    if (d == dimmed_) return;
    dimmed_ = d;
    apply_look();
}

void Widget::on_enable() { mark_dirty(); }

void Widget::apply_layout() {
    const AxisRule rule = rule_of(anchor);
    // A widget without an anchor keeps the position and size it was given.
    if (rule.x == 3 && rule.y == 3) return;
    const UiRoot* root = ui_root();
    if (!root || !root->camera()) return;
    const engine::Rect vis = root->visible_rect();
    const float unit = root->unit();
    engine::Object& o = object();
    const engine::Vec3 ws = o.world_scale();
    engine::Vec2 extent = world_size();
    if (anchor == Anchor::Cover && extent.x > 0.0f && extent.y > 0.0f) {
        // The larger ratio makes both axes reach. A 2 x 2 widget in a 3 x 2 view gets factor 1.5
        // and becomes 3 x 3, overflowing by 0.5 at top and bottom. Size and extent are scaled
        // together so they still agree.
        const float f = std::max(vis.width / extent.x, vis.height / extent.y);
        size = size * f;
        extent = extent * f;
    }
    engine::Vec3 p = o.position();
    // The offset is in the root's UI units, so it is scaled by the root's unit and not by the
    // widget's own scale.
    if (rule.x != 3) p.x = place_axis(rule.x, vis.x, vis.xMax(), anchor_offset.x * unit, pivot.x, extent.x);
    if (rule.y != 3) p.y = place_axis(rule.y, vis.y, vis.yMax(), anchor_offset.y * unit, pivot.y, extent.y);
    // Turns the stretched world extent back into UI units: 960 at a scale of 2 is stored as 480.
    // At zero scale the old size stays.
    if (rule.x == 2 && ws.x != 0.0f) size.x = extent.x / std::abs(ws.x);
    if (rule.y == 2 && ws.y != 0.0f) size.y = extent.y / std::abs(ws.y);
    o.set_position(p);
}

}  // namespace ui
