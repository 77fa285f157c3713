#pragma once
// Registers the component classes of the ad adapter library (chromble_ads) for scene files.

#include "engine/core/component_registry.h"

namespace chromble {

void register_ads_components(engine::ComponentRegistry& registry);

}  // namespace chromble
