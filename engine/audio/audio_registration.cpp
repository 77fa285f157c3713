/*
 * Adds AudioSource, the one component class registered here, to the given registry.
 */
#include "engine/audio/audio_registration.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"

namespace engine {

void register_audio_components(ComponentRegistry& registry) { registry.add<AudioSource>(); }

}  // namespace engine
