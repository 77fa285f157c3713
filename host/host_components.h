#pragma once
// Registers the component classes of the host bridge library (chromble_host) for scene files.

#include "engine/core/component_registry.h"

namespace chromble {

void register_host_components(engine::ComponentRegistry& registry);

}  // namespace chromble
