/*
 * Loads SDL2_mixer with dlopen on first use and fills a table of function pointers for the audio
 * device to call through. The outcome, a complete table or the reason there is none, is kept for
 * the life of the program, so later calls neither load nor retry.
 */
#include "engine/backend/sdl/mixer_library.h"

#include <dlfcn.h>

#include "engine/backend/sdl/mixer_library_table.h"

// CHROMBLE_SDL_MIXER_LIBRARY, the file dlopen looks for, comes from the build (a cache setting).

namespace engine {

namespace {

struct Loaded {
    MixerLibrary table{};
    bool ok = false;
    std::string why;
};

// Stores the symbol with the slot's own function type. Only the first missing name goes into why;
// later misses still return false.
template <typename F> bool find(void* library, const char* name, F& slot, std::string& why) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (!slot && why.empty()) why = std::string(CHROMBLE_SDL_MIXER_LIBRARY) + " has no " + name;
    return slot != nullptr;
}

Loaded load() {
    Loaded out;
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // instead of a later call. RTLD_LOCAL keeps its names out of the lookups of libraries loaded
    // afterwards.
    void* library = dlopen(CHROMBLE_SDL_MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        out.why = std::string("cannot load ") + CHROMBLE_SDL_MIXER_LIBRARY + " (" + (error ? error : "?") + ")";
        return out;
    }
    MixerLibrary& t = out.table;
    bool ok = true;
    // The &= does not short-circuit, so the lookups go on after a miss, and one miss leaves ok
    // false to the end.
    ok &= find(library, "Mix_Init", t.Init, out.why);
    ok &= find(library, "Mix_Quit", t.Quit, out.why);
    ok &= find(library, "Mix_OpenAudio", t.OpenAudio, out.why);
    ok &= find(library, "Mix_CloseAudio", t.CloseAudio, out.why);
    ok &= find(library, "Mix_AllocateChannels", t.AllocateChannels, out.why);
    ok &= find(library, "Mix_LoadWAV_RW", t.LoadWAV_RW, out.why);
    ok &= find(library, "Mix_FreeChunk", t.FreeChunk, out.why);
    ok &= find(library, "Mix_PlayChannelTimed", t.PlayChannelTimed, out.why);
    ok &= find(library, "Mix_Volume", t.Volume, out.why);
    ok &= find(library, "Mix_HaltChannel", t.HaltChannel, out.why);
    ok &= find(library, "Mix_Playing", t.Playing, out.why);
    ok &= find(library, "Mix_GetChunk", t.GetChunk, out.why);
    ok &= find(library, "Mix_MasterVolume", t.MasterVolume, out.why);
    ok &= find(library, "Mix_LoadMUS_RW", t.LoadMUS_RW, out.why);
    ok &= find(library, "Mix_FreeMusic", t.FreeMusic, out.why);
    ok &= find(library, "Mix_PlayMusic", t.PlayMusic, out.why);
    ok &= find(library, "Mix_HaltMusic", t.HaltMusic, out.why);
    ok &= find(library, "Mix_VolumeMusic", t.VolumeMusic, out.why);
    ok &= find(library, "Mix_PlayingMusic", t.PlayingMusic, out.why);
    out.ok = ok;
    // A library without every function is not used, but stays loaded: nothing else is known
    // about what unloading it would run.
    return out;
}

}  // namespace

const MixerLibrary* mixer_library(std::string* why) {
    // Initialising a function's static is thread-safe: a second caller arriving during the load
    // waits for its result.
    static const Loaded loaded = load();  // once, on the first caller's thread
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace engine
