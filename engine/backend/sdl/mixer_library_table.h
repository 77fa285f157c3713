#pragma once
// The functions of SDL2_mixer the mixer device calls (see mixer_library.h), typed from the
// library's own header. Included by .cpp files only, as SDL_mixer.h is.

#include <SDL_mixer.h>

#include "engine/backend/sdl/mixer_library.h"

namespace engine {

struct MixerLibrary {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_GetChunk) GetChunk;
    decltype(&::Mix_MasterVolume) MasterVolume;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_VolumeMusic) VolumeMusic;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
};

}  // namespace engine
