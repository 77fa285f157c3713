#pragma once
// Adds a copy of a template or object under a parent, on the parent's layer (the whole copy),
// keeping the original's local position and scale: how stickers and list items are added.
// Returns the copy, or null (logged) without a parent or original. A Grid on the parent is
// asked to reposition.

#include "engine/core/asset.h"

namespace engine {
class Object;
class Template;
}  // namespace engine

namespace ui {

engine::Object* add_child(engine::Object& parent, const engine::Object& original);
engine::Object* add_child(engine::Object& parent, const engine::Template& original);
// Puts an object and everything below it on a layer.
void set_layer_recursively(engine::Object& object, int layer);

}  // namespace ui
