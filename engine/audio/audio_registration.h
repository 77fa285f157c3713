#pragma once
// The audio layer's component classes, for scene files.

namespace engine {

class ComponentRegistry;

void register_audio_components(ComponentRegistry& registry);

}  // namespace engine
