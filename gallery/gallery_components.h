#pragma once
// Registers the component classes of the gallery library (chromble_gallery) for scene files.

#include "engine/core/component_registry.h"

namespace chromble {

void register_gallery_components(engine::ComponentRegistry& registry);

}  // namespace chromble
