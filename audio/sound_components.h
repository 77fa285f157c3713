#pragma once
// Registers the component classes of the sound library (chromble_sound) for scene files.

#include "engine/core/component_registry.h"

namespace chromble {

void register_sound_components(engine::ComponentRegistry& registry);

}  // namespace chromble
