/*
 * Picks the active child closest to the middle of the enclosing scroll list and springs the list
 * towards it. Recentre runs the finding hooks, calls nearest, runs the centring hooks and only
 * then computes the target. Positions are compared along the list's one scroll axis, in the list's
 * units.
 */
#include "ui/centre_on_nearest.h"

#include <cmath>
#include <limits>

#include "engine/core/class_info.h"
#include "engine/core/object.h"
#include "ui/scroll_list.h"

namespace ui {

void CentreOnNearest::describe(engine::ClassBuilder<CentreOnNearest>& c) {
    c.field("onFinding", &CentreOnNearest::on_finding_bindings)
        .field("onCentre", &CentreOnNearest::on_centre_bindings)
        .field("springStrength", &CentreOnNearest::spring_strength)
        .method("Recentre", &CentreOnNearest::RecentreNow);
}

ScrollList* CentreOnNearest::list() const {
    // The search begins above this object, so a ScrollList on the content itself is not
    // considered; the closest one above wins.
    for (engine::Object* o = object().parent(); o; o = o->parent())
        if (ScrollList* l = o->get_component<ScrollList>()) return l;
    return nullptr;
}

namespace {

// Where an item sits along the list's axis, in the list's units, and where the middle is.
float item_at(const ScrollList& list, const engine::Object& content, const engine::Object& item) {
    const bool h = list.direction == ScrollDirection::Horizontal;
    const float scale = h ? content.local_scale().x : content.local_scale().y;
    // An item at local x 400 in content scaled by 0.5, with the list offset at -100, sits at -100
    // + 200 = 100.
    return list.offset() + (h ? item.local_position().x : item.local_position().y) * scale;
}

float middle_of(const ScrollList& list) {
    // A centred pivot gives 0; a list 600 wide with pivot.x 0 has its middle at 300.
    return list.direction == ScrollDirection::Horizontal ? (0.5f - list.pivot.x) * list.size.x
                                                         : (0.5f - list.pivot.y) * list.size.y;
}

}  // namespace

engine::Object* CentreOnNearest::nearest() const {
    const ScrollList* l = list();
    if (!l) return nullptr;
    const float middle = middle_of(*l);
    engine::Object* best = nullptr;
    float best_d = std::numeric_limits<float>::infinity();
    for (engine::Object* item : object().children()) {
        if (!item->active_in_hierarchy() || item->pending_destroy()) continue;
        const float d = std::abs(item_at(*l, object(), *item) - middle);
        // The strict comparison keeps the earlier child when two are equally near.
        if (d < best_d) {
            best_d = d;
            best = item;
        }
    }
    return best;
}

engine::Object* CentreOnNearest::Recentre() {
    ScrollList* l = list();
    if (!l) return nullptr;
    if (on_finding) on_finding(*this);
    on_finding_bindings.call_all();
    engine::Object* item = nearest();
    if (!item) return nullptr;
    // Set before the centring hooks run, so a handler that calls centred() already gets the new
    // item.
    centred_ = item;
    if (on_centre) on_centre(*this, *item);
    for (const engine::MethodBinding& b : on_centre_bindings) {
        engine::Component* target = b.target.get();
        if (!target) continue;
        const engine::MethodInfo* m = target->class_info().method(b.method);
        // A method that takes an object is called on the target directly, because the centred item
        // has to replace the argument stored in the binding.
        if (m && m->arg == engine::ArgKind::object) target->call(b.method, engine::MethodArg(item));
        else b.call();
    }
    // The hooks may have moved or removed items: find the item's place now.
    if (!item->active_in_hierarchy()) return item;
    // The offset moves by what the item lacks to the middle: with offset -100, the item at 120 and
    // the middle at 0, the target is -220.
    const float target_offset = l->offset() + (middle_of(*l) - item_at(*l, object(), *item));
    l->spring_to(target_offset, spring_strength);
    return item;
}

}  // namespace ui
