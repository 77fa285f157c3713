#pragma once
// Registers the painting canvas's component classes (Pigmora, CanvasCameraFit) for scene
// files. Call once before the first scene is read.

#include "engine/core/component_registry.h"

namespace chromble {

void register_canvas_components(engine::ComponentRegistry& registry);

}  // namespace chromble
