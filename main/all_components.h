#pragma once
// Registers the component classes of every app library for scene files: what the app's
// scenes can name. The app calls it once before the first scene is read; so does every test
// that loads the real scenes.

#include "engine/core/component_registry.h"

namespace chromble {

void register_all_components(engine::ComponentRegistry& registry);

}  // namespace chromble
