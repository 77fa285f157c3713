#pragma once
// Registers the component classes of the selection grids (chromble_selection)
// for scene files. Call once before the first scene is read.

#include "engine/core/component_registry.h"

namespace chromble {

void register_selection_components(engine::ComponentRegistry& registry);

}  // namespace chromble
