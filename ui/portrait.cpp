/*
 * Switches one object between two sets of layout values as its UI root turns. Apply does the work:
 * on the first turn upright it copies the values found on the object and its widget, grid and
 * tween, then writes either the given fields or that copy. on_enable finds the root and calls
 * Apply with its current orientation. Unset fields are marked by sentinels, so zero remains a
 * usable value.
 */
#include "ui/portrait.h"

#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "ui/tween.h"
#include "ui/ui_root.h"

namespace ui {

namespace {

// Only x is tested, so a vector with a NaN x counts as unset whatever its other parts hold.
bool given(engine::Vec2 v) { return !std::isnan(v.x); }
bool given(engine::Vec3 v) { return !std::isnan(v.x); }

}  // namespace

void Portrait::describe(engine::ClassBuilder<Portrait>& c) {
    c.field("anchor", &Portrait::anchor, std::span<const engine::EnumName<Anchor>>(kAnchorNames))
        .field("anchorOffset", &Portrait::anchorOffset)
        .field("size", &Portrait::size)
        .field("pivot", &Portrait::pivot)
        .field("position", &Portrait::position)
        .field("scale", &Portrait::scale)
        .field("cellSize", &Portrait::cellSize)
        .field("perLine", &Portrait::perLine)
        .field("arrangement", &Portrait::arrangement, std::span<const engine::EnumName<Arrangement>>(kArrangementNames))
        .field("tweenFrom", &Portrait::tweenFrom)
        .field("tweenTo", &Portrait::tweenTo);
}

engine::Vec2 Portrait::unset2() {
    const float n = std::numeric_limits<float>::quiet_NaN();
    return {n, n};
}

engine::Vec3 Portrait::unset3() {
    const float n = std::numeric_limits<float>::quiet_NaN();
    return {n, n, n};
}

void Portrait::on_enable() {
    const Widget* w = object().get_component<Widget>();
    const UiRoot* root = w ? w->ui_root() : nullptr;
    // Starts at the object itself and climbs its parents, for an object without a widget or whose
    // widget reports no root. With no root found, nothing is applied.
    for (const engine::Object* o = &object(); !root && o; o = o->parent()) root = o->get_component<UiRoot>();
    if (root) Apply(root->upright());
}

void Portrait::Apply(bool up) {
    if (up == upright_) return;
    engine::Object& o = object();
    Widget* w = o.get_component<Widget>();
    Grid* g = o.get_component<Grid>();
    Tween* t = o.get_component<Tween>();
    // A fresh component is not upright, so the first call to get this far turns it upright, while
    // the old values are still in place. Later turns reuse this copy.
    if (!landscape_) {
        Landscape l{};
        // Positional: the order must match the members of Landscape. It overwrites the whole
        // struct, so it comes before the other values are filled in.
        if (w) l = {w->anchor, w->anchor_offset, w->size, w->pivot, {}, {}, {}, 0, {}, {}, {}};
        l.position = o.local_position();
        l.scale = o.local_scale();
        if (g) {
            l.cellSize = g->cell_size;
            l.perLine = g->per_line;
            l.arrangement = g->arrangement;
        }
        if (t) {
            l.tweenFrom = t->from;
            l.tweenTo = t->to;
        }
        landscape_ = l;
    }
    upright_ = up;
    const Landscape& l = *landscape_;
    if (given(position)) o.set_local_position(up ? position : l.position);
    if (given(scale)) o.set_local_scale(up ? scale : l.scale);
    if (w) {
        // A position given without an anchor places the widget by hand while upright.
        const Anchor a = anchor != kKeepAnchor ? anchor : given(position) ? Anchor::None : l.anchor;
        // Runs even with no anchor or offset given, since a position alone changes the anchor and
        // turning back must restore it.
        w->set_anchor(up ? a : l.anchor, up && given(anchorOffset) ? anchorOffset : l.anchorOffset);
        if (given(size)) w->set_size(up ? size : l.size);
        if (given(pivot)) w->set_pivot(up ? pivot : l.pivot);
    }
    if (g) {
        if (given(cellSize)) g->cell_size = up ? cellSize : l.cellSize;
        // Zero counts as given; only a negative value keeps the grid's own.
        if (perLine >= 0) g->per_line = up ? perLine : l.perLine;
        if (arrangement != kKeepArrangement) g->arrangement = up ? arrangement : l.arrangement;
        g->mark_dirty();
    }
    // A playing tween gets its new ends here but is not sampled.
    if (t && given(tweenFrom)) t->from = up ? tweenFrom : l.tweenFrom;
    if (t && given(tweenTo)) t->to = up ? tweenTo : l.tweenTo;
    // A tween at rest holds its object where the old ends put it.
    if (t && !t->playing() && (given(tweenFrom) || given(tweenTo))) t->sample(t->factor());
}

}  // namespace ui
