/*
 * Adds SoundManager, the library's one class here, to the given registry.
 */
#include "audio/sound_components.h"

#include "audio/sound_manager.h"

namespace chromble {

void register_sound_components(engine::ComponentRegistry& registry) { registry.add<SoundManager>(); }

}  // namespace chromble
