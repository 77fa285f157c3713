#pragma once
// The SDL backend's audio device: voices are SDL2_mixer channels, short clips are decoded into
// mixer chunks when prepared or the first time they play, and freed once the clip is gone and
// nothing plays them. A clip that streams (AudioClip::streams: music) is SDL2_mixer's music
// stream instead, decoded bit by bit as it plays; there is one such stream, so a second
// streamed voice replaces the first. SDL2_mixer is loaded when the first device opens
// (mixer_library.h).
// SDL headers stay in the .cpp.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

struct MixerLibrary;

class MixerAudioDevice : public AudioDevice {
public:
    // Opens the sound device. Returns null when there is no usable device (or SDL2_mixer cannot
    // be loaded), with the reason in `why` when given; the caller says that sound is off. The
    // sound library's own complaints while it searches are kept off the console.
    static std::unique_ptr<MixerAudioDevice> open(std::string* why = nullptr);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    Voice play(const AssetPtr<AudioClip>& clip, bool loop, float gain) override;
    void prepare(const AssetPtr<AudioClip>& clip) override;
    void stop(Voice voice) override;
    void set_gain(Voice voice, float gain) override;
    bool is_playing(Voice voice) const override;
    void set_master_volume(float volume) override;
    float master_volume() const override { return master_; }
    void advance(double dt) override;

private:
    explicit MixerAudioDevice(const MixerLibrary& mix) : mix_(mix) {}
    struct Decoded {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;  // null: the clip could not be decoded (logged once)
    };
    struct Streamed {
        std::weak_ptr<AudioClip> clip;
        _Mix_Music* music = nullptr;  // null: the clip could not be opened (logged once)
    };
    Mix_Chunk* chunk_for(const AssetPtr<AudioClip>& clip);
    _Mix_Music* music_for(const AssetPtr<AudioClip>& clip);
    Voice play_streamed(const AssetPtr<AudioClip>& clip, bool loop, float gain);
    bool music_playing() const;
    void apply_music_volume();
    int channel_of(Voice voice) const;  // -1 unless the voice still owns a playing channel
    void free_unused_chunks();

    const MixerLibrary& mix_;
    std::unordered_map<std::uint64_t, Decoded> chunks_;  // by clip id
    std::vector<Voice> channel_voice_;                   // voice that last started each channel
    std::unordered_map<Voice, int> voice_channel_;
    std::unordered_map<std::uint64_t, Streamed> streams_;  // by clip id
    AssetPtr<AudioClip> music_clip_;                     // held while the stream plays it
    Voice music_voice_ = no_voice;
    float music_gain_ = 1.0f;
    Voice next_voice_ = 1;
    float master_ = 1.0f;
};

}  // namespace engine
