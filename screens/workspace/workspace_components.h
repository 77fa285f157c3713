#pragma once
// Registers the workspace's component classes (chromble_workspace) and the settings menu
// (chromble_setting) for scene files.

#include "engine/core/component_registry.h"

namespace chromble {

void register_workspace_components(engine::ComponentRegistry& registry);

}  // namespace chromble
