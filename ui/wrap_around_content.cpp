/*
 * Moves the active children of a scroll list's content by whole loop lengths, so that each stays
 * within half a loop of the window's middle. wrap() takes the step from item_spacing(), multiplies
 * it by the number of active items to get the loop, and shifts the items that are too far out.
 * Inactive children are neither counted nor moved.
 */
#include "ui/wrap_around_content.h"

#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "ui/grid.h"
#include "ui/scroll_list.h"

namespace ui {

void WrapAroundContent::describe(engine::ClassBuilder<WrapAroundContent>& c) {
    c.field("spacing", &WrapAroundContent::spacing);
}

float WrapAroundContent::item_spacing() const {
    if (spacing > 0.0f) return spacing;
    const Grid* g = object().get_component<Grid>();
    if (!g) return 0.0f;
    // The list is looked for on the parent; without one the cell width is used.
    const ScrollList* list = object().parent() ? object().parent()->get_component<ScrollList>() : nullptr;
    const bool vertical = list && list->direction == ScrollDirection::Vertical;
    return vertical ? g->cell_size.y : g->cell_size.x;
}

void WrapAroundContent::wrap(const ScrollList& list) {
    const float step = item_spacing();
    if (step <= 0.0f) return;
    const bool horizontal = list.direction == ScrollDirection::Horizontal;
    int n = 0;
    for (const engine::Object* item : object().children())
        if (item->active_self()) ++n;
    if (n < 2) return;
    const float loop = step * static_cast<float>(n);
    const engine::Vec3 cs = object().local_scale();
    const float scale = horizontal ? cs.x : cs.y;
    if (scale == 0.0f) return;
    // The middle relative to the list's pivot: 0 for pivot 0.5, 200 for pivot 0 and size 400.
    const float middle = horizontal ? (0.5f - list.pivot.x) * list.size.x : (0.5f - list.pivot.y) * list.size.y;
    const float offset = list.offset();
    // An item more than half the loop away from the window's middle goes round to the other
    // side; the loop keeps its order.
    for (engine::Object* item : object().children()) {
        if (!item->active_self()) continue;
        engine::Vec3 p = item->local_position();
        float& a = horizontal ? p.x : p.y;
        const float at = offset + a * scale - middle;
        const float half = loop * 0.5f * std::abs(scale);
        if (at > half || at < -half) {
            // Rounding covers several loops in one call: with a loop of 500 at scale 1, an item at
            // 1300 gives 3 turns and lands at -200.
            const float turns = std::round(at / (loop * std::abs(scale)));
            // The sign keeps the shift towards the middle when the content is mirrored by a
            // negative scale.
            a -= turns * loop * (scale > 0.0f ? 1.0f : -1.0f);
            item->set_local_position(p);
        }
    }
}

}  // namespace ui
