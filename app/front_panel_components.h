#pragma once
// Registers the front panels' component classes (chromble_front_panels) for scene files. Call
// once before the first scene is read.

#include "engine/core/component_registry.h"

namespace chromble {

void register_front_panel_components(engine::ComponentRegistry& registry);

}  // namespace chromble
