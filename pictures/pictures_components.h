#pragma once
// Registers the component classes of the pictures library (chromble_pictures) for scene files.

#include "engine/core/component_registry.h"

namespace chromble {

void register_pictures_components(engine::ComponentRegistry& registry);

}  // namespace chromble
