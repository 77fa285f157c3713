#include "engine/backend/sdl/sound_driver_choice.h"

#include <SDL.h>

#if CHROMBLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace engine {

bool leave_out_alsa_without_a_card() {
#if CHROMBLE_HAVE_ALSA
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);  // the environment's too
    if (named != nullptr && *named != '\0') return false;
    int card = -1;
    if (snd_card_next(&card) == 0 && card >= 0) return false;
    // SDL's own order, less the drivers that on Linux play through a card of this machine
    // (ALSA, and sndio and OSS, which go through it), and less those SDL only uses when named
    // ("disk" writes a file, "dummy" plays into nothing), which a list would make it choose.
    // Sound servers (PulseAudio, PipeWire, JACK) may still play elsewhere.
    static constexpr const char* left_out[] = {"alsa", "sndio", "dsp", "disk", "dummy"};
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (!name || std::any_of(std::begin(left_out), std::end(left_out),
                                 [&](const char* out) { return std::strcmp(name, out) == 0; }))
            continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    // With nothing left, a name no driver has: SDL then reports that no driver is available.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str());
    return true;
#else
    return false;
#endif
}

}  // namespace engine
