#pragma once
// Registers the component classes of the app shell (chromble_app) for scene files.
// Call once before the first scene is read.

#include "engine/core/component_registry.h"

namespace chromble {

void register_app_components(engine::ComponentRegistry& registry);

}  // namespace chromble
