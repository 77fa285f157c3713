#pragma once
// A component that plays clips through the World's Audio service: one main clip (with loop),
// and any number of overlapping one-shots. What is heard is volume (0 while muted) times the
// listener volume; one-shots also times their own scale.
//
// Scene fields: clip (asset path), loop, mute, volume (0..1), playOnAwake. Described methods:
// Play, Stop.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr const char* class_name = "AudioSource";
    static void describe(ClassBuilder<AudioSource>& c);

    AssetPtr<AudioClip> clip;
    bool loop = false;           // read when play() starts the clip
    bool mute = false;           // silent but still playing
    float volume = 1.0f;         // 0..1
    bool play_on_awake = false;  // play() whenever the source becomes active and enabled

    // Starts clip from its beginning, replacing what the main clip was playing; one-shots go
    // on. Does nothing without a clip, without an audio device, or while the source is not
    // active and enabled (a warning then).
    void play();
    // Stops the main clip and every one-shot of this source.
    void stop();
    // True while the main clip plays (one-shots do not count).
    bool is_playing() const;
    // Plays clip once over whatever this source plays, at volume * volume_scale, without
    // touching the main clip. Does nothing for a null clip or an inactive source.
    void play_one_shot(const AssetPtr<AudioClip>& one_shot, float volume_scale = 1.0f);

    // Change mute and volume at once; direct writes to the fields apply at the next frame.
    void set_mute(bool on);
    void set_volume(float v);

protected:
    void on_enable() override;
    void on_frame() override;
    void on_disable() override;

private:
    AudioDevice* device() const;
    float own_gain() const;  // volume, 0 while muted
    void apply_gain();

    struct OneShot {
        AudioDevice::Voice voice;
        float scale;
    };
    AudioDevice::Voice voice_ = AudioDevice::no_voice;
    std::vector<OneShot> one_shots_;
    float applied_gain_ = -1.0f;
};

}  // namespace engine
