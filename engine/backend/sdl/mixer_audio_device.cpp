/*
 * Plays short clips on mixer channels from decoded chunks, and streamed clips on the single music
 * stream, numbering the voices of both from one counter. A voice finds its channel through
 * voice_channel_, and channel_voice_ tells whether that channel is still its own, so a stale voice
 * finds nothing instead of changing a newer sound. Sounds end inside the mixer without telling
 * this class; advance() notices later, drops the ended voices and then frees sounds whose clips
 * are gone.
 */
#include "engine/backend/sdl/mixer_audio_device.h"

#include <SDL.h>

#if CHROMBLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/sdl/mixer_library_table.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int initial_channels = 16;
constexpr int max_channels = 256;

// Maps a gain to the mixer's integer scale of 0 to MIX_MAX_VOLUME (128): 0.5 gives 64, and 1.7 is
// clamped and gives 128. NaN is tested first because clamp would let it through and lround has no
// defined result for it.
int mixer_volume(float v) {
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// While SDL looks for a sound device, ALSA writes every step that fails (no card, no "default"
// device) straight to stderr, a dozen lines on a machine without sound. SDL's own error says
// what matters, so ALSA is kept quiet for the search only.
class QuietAlsa {
public:
#if CHROMBLE_HAVE_ALSA
    QuietAlsa() { snd_lib_error_set_handler(&ignore); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }

private:
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
#endif
};
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string* why) {
    const MixerLibrary* mix = mixer_library(why);
    if (!mix) return nullptr;
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = std::string("no sound device (") + SDL_GetError() + ")";
        return nullptr;
    }
    mix->Init(MIX_INIT_OGG);
    // 1024 frames at 44100 Hz make a buffer of about 23 ms. A failure here must undo the two
    // starts above itself, since no device object exists yet whose destructor would.
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (why) *why = std::string("cannot open the sound device (") + SDL_GetError() + ")";
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice(*mix));
    device->channel_voice_.assign(static_cast<std::size_t>(mix->AllocateChannels(initial_channels)), no_voice);
    log::info("AUDIO: sound device open (", SDL_GetCurrentAudioDriver(), ")");
    return device;
}

// Playback is halted before the data it reads is freed, and that happens before the mixer closes.
// music_clip_ is a member, so the stream's bytes outlive this body. SDL as a whole shuts down only
// when no other subsystem still runs.
MixerAudioDevice::~MixerAudioDevice() {
    mix_.HaltMusic();
    for (auto& [id, st] : streams_)
        if (st.music) mix_.FreeMusic(st.music);
    mix_.HaltChannel(-1);
    for (auto& [id, d] : chunks_)
        if (d.chunk) mix_.FreeChunk(d.chunk);
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// A failed decode is stored as a null chunk, so the next call returns at the lookup without trying
// or logging again. The chunk has samples of its own and can play on after the clip is gone.
Mix_Chunk* MixerAudioDevice::chunk_for(const AssetPtr<AudioClip>& clip) {
    auto it = chunks_.find(clip->id());
    if (it != chunks_.end()) return it->second.chunk;
    std::span<const std::uint8_t> bytes = clip->bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? mix_.LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) log::warning("AUDIO: ", clip->asset_path(), ": cannot decode (", SDL_GetError(), ")");
    chunks_.emplace(clip->id(), Decoded{clip, chunk});
    return chunk;
}

Mix_Music* MixerAudioDevice::music_for(const AssetPtr<AudioClip>& clip) {
    auto it = streams_.find(clip->id());
    if (it != streams_.end()) return it->second.music;
    // Opening reads the headers only; the samples are decoded as they are played.
    std::span<const std::uint8_t> bytes = clip->bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = rw ? mix_.LoadMUS_RW(rw, 1) : nullptr;
    if (!music) log::warning("AUDIO: ", clip->asset_path(), ": cannot open (", SDL_GetError(), ")");
    streams_.emplace(clip->id(), Streamed{clip, music});
    return music;
}

bool MixerAudioDevice::music_playing() const { return music_voice_ != no_voice && mix_.PlayingMusic() != 0; }

// The master volume covers the channels only; the stream takes it through its own volume.
void MixerAudioDevice::apply_music_volume() { mix_.VolumeMusic(mixer_volume(music_gain_ * master_)); }

AudioDevice::Voice MixerAudioDevice::play_streamed(const AssetPtr<AudioClip>& clip, bool loop, float gain) {
    Mix_Music* music = music_for(clip);
    if (!music) return no_voice;
    // Clamped before it is stored, because it is multiplied by the master later: a gain of 2 under
    // a master of 0.5 must give 0.5 (volume 64), not 1.
    music_gain_ = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
    apply_music_volume();
    // One stream: what played on it stops here.
    if (mix_.PlayMusic(music, loop ? -1 : 1) != 0) {
        log::warning("AUDIO: ", clip->asset_path(), ": cannot play (", SDL_GetError(), ")");
        music_voice_ = no_voice;
        music_clip_.reset();
        return no_voice;
    }
    apply_music_volume();
    music_clip_ = clip;
    music_voice_ = next_voice_++;
    return music_voice_;
}

// The map entry alone proves nothing, since an ended voice keeps it until advance() runs. If voice
// 5 ended on channel 3, the map still says 3, but Playing(3) is 0 and the result is -1.
int MixerAudioDevice::channel_of(Voice voice) const {
    auto it = voice_channel_.find(voice);
    if (it == voice_channel_.end()) return -1;
    const int ch = it->second;
    if (channel_voice_[static_cast<std::size_t>(ch)] != voice || !mix_.Playing(ch)) return -1;
    return ch;
}

void MixerAudioDevice::prepare(const AssetPtr<AudioClip>& clip) {
    if (!clip) return;
    if (clip->streams()) music_for(clip);
    else chunk_for(clip);
}

AudioDevice::Voice MixerAudioDevice::play(const AssetPtr<AudioClip>& clip, bool loop, float gain) {
    if (!clip) return no_voice;
    if (clip->streams()) return play_streamed(clip, loop, gain);
    Mix_Chunk* chunk = chunk_for(clip);
    if (!chunk) return no_voice;
    // Channel -1 asks for a free one. The loop count is the repeats after the first pass, so 0
    // plays once; the last -1 sets no time limit.
    int ch = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    // From 16 channels the doubling goes 32, 64, 128, 256; with 256 busy the play fails with the
    // warning below.
    if (ch < 0 && static_cast<int>(channel_voice_.size()) < max_channels) {
        // Every channel is busy: overlapping one-shots are expected, so grow the mixer.
        const int grown = std::min(max_channels, static_cast<int>(channel_voice_.size()) * 2);
        channel_voice_.resize(static_cast<std::size_t>(mix_.AllocateChannels(grown)), no_voice);
        ch = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    }
    if (ch < 0) {
        log::warning("AUDIO: ", clip->asset_path(), ": no free channel (", SDL_GetError(), ")");
        return no_voice;
    }
    mix_.Volume(ch, mixer_volume(gain));
    const Voice voice = next_voice_++;
    const Voice previous = channel_voice_[static_cast<std::size_t>(ch)];
    if (previous != no_voice) voice_channel_.erase(previous);
    channel_voice_[static_cast<std::size_t>(ch)] = voice;
    voice_channel_[voice] = ch;
    return voice;
}

void MixerAudioDevice::stop(Voice voice) {
    // music_voice_ is no_voice while no stream plays, so without the first test stop(no_voice)
    // would count as a match.
    if (voice != no_voice && voice == music_voice_) {
        mix_.HaltMusic();
        music_voice_ = no_voice;
        music_clip_.reset();
        return;
    }
    const int ch = channel_of(voice);
    if (ch >= 0) mix_.HaltChannel(ch);
    voice_channel_.erase(voice);
}

void MixerAudioDevice::set_gain(Voice voice, float gain) {
    if (voice != no_voice && voice == music_voice_) {
        music_gain_ = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
        apply_music_volume();
        return;
    }
    const int ch = channel_of(voice);
    if (ch >= 0) mix_.Volume(ch, mixer_volume(gain));
}

bool MixerAudioDevice::is_playing(Voice voice) const {
    if (voice != no_voice && voice == music_voice_) return music_playing();
    return channel_of(voice) >= 0;
}

void MixerAudioDevice::set_master_volume(float volume) {
    master_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    mix_.MasterVolume(mixer_volume(master_));
    apply_music_volume();
}

// The time step is unused because the mixer runs in real time. The stream's clip is released
// before free_unused_chunks(), so music whose clip nothing else holds is freed in this same call.
void MixerAudioDevice::advance(double) {
    if (music_voice_ != no_voice && !music_playing()) {
        music_voice_ = no_voice;
        music_clip_.reset();
    }
    for (auto it = voice_channel_.begin(); it != voice_channel_.end();) {
        if (channel_of(it->first) < 0) {
            if (channel_voice_[static_cast<std::size_t>(it->second)] == it->first)
                channel_voice_[static_cast<std::size_t>(it->second)] = no_voice;
            it = voice_channel_.erase(it);
        } else {
            ++it;
        }
    }
    free_unused_chunks();
}

void MixerAudioDevice::free_unused_chunks() {
    for (auto it = streams_.begin(); it != streams_.end();) {
        Streamed& st = it->second;
        // The stream reads the clip's bytes as it plays: the clip outlives it (music_clip_).
        if (!st.clip.expired()) {
            ++it;
            continue;
        }
        if (st.music) mix_.FreeMusic(st.music);
        it = streams_.erase(it);
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Decoded& d = it->second;
        // A chunk stays while its clip lives or a channel still plays it, since freeing it would
        // cut that sound off. GetChunk also returns the chunk of a channel that has finished, so
        // Playing is asked as well.
        bool in_use = !d.clip.expired();
        for (std::size_t ch = 0; !in_use && d.chunk && ch < channel_voice_.size(); ++ch)
            in_use = mix_.Playing(static_cast<int>(ch)) && mix_.GetChunk(static_cast<int>(ch)) == d.chunk;
        if (in_use) {
            ++it;
            continue;
        }
        if (d.chunk) mix_.FreeChunk(d.chunk);
        it = chunks_.erase(it);
    }
}

}  // namespace engine
