#pragma once
// Registers the menus' component classes (chromble_menus) for scene files. Call
// once before the first scene is read.

#include "engine/core/component_registry.h"

namespace chromble {

void register_menu_components(engine::ComponentRegistry& registry);

}  // namespace chromble
