/*
 * Copies an object or template under a parent and fits the copy in there. Both add_child overloads
 * instantiate through the parent's world and hand the result to adopt, which passes a null copy
 * straight back.
 */
#include "ui/add_child.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "ui/grid.h"
#include "ui/scroll_list.h"

namespace ui {

namespace {

engine::Object* adopt(engine::Object& parent, engine::Object* copy) {
    if (!copy) return nullptr;
    set_layer_recursively(*copy, parent.layer());
    if (Grid* g = parent.get_component<Grid>()) g->mark_dirty();
    // The search starts at the parent itself and stops at the first list found, so with nested
    // lists only the innermost is told.
    for (engine::Object* o = &parent; o; o = o->parent())
        if (ScrollList* list = o->get_component<ScrollList>()) {
            list->content_changed();
            break;
        }
    return copy;
}

}  // namespace

void set_layer_recursively(engine::Object& object, int layer) {
    object.set_layer(layer);
    for (engine::Object* child : object.children()) set_layer_recursively(*child, layer);
}

engine::Object* add_child(engine::Object& parent, const engine::Object& original) {
    return adopt(parent, parent.world().instantiate(original, &parent));
}

engine::Object* add_child(engine::Object& parent, const engine::Template& original) {
    return adopt(parent, parent.world().instantiate(original, &parent));
}

}  // namespace ui
