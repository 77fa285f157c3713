#pragma once
// Registers the component classes of the catalog's selection library (chromble_selection)
// for scene files. Call once before the first scene is read.

#include "engine/core/component_registry.h"

namespace chromble {

void register_catalog_components(engine::ComponentRegistry& registry);

}  // namespace chromble
