#pragma once
// Registers the component classes of the My pictures screen (chromble_my_pictures).

#include "engine/core/component_registry.h"

namespace chromble {

void register_my_pictures_components(engine::ComponentRegistry& registry);

}  // namespace chromble
