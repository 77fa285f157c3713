#pragma once
// SDL2_mixer, loaded by name the first time a sound device is opened instead of linked into
// the program: it brings its decoders' libraries along (fluidsynth with glib's object system,
// Berkeley DB, readline, JACK, modplug, ...), which a run that never opens sound (headless,
// tests) should neither load at start nor keep in memory. Loaded once, never unloaded.
// SDL headers stay in the .cpp files; the table's types come from SDL_mixer.h there.

#include <string>

namespace engine {

struct MixerLibrary;

// The library's functions, loading it on the first call (any thread). Null when it cannot be
// loaded, with the reason in `why` when given.
const MixerLibrary* mixer_library(std::string* why = nullptr);

}  // namespace engine
