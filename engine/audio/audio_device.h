#pragma once
// What a backend's audio device does for the engine: play clips as independent voices, change
// their gain, stop them, and apply one master volume (the listener volume) over all of them.
// The SDL backend sounds them through SDL2_mixer; the headless backend records them.
//
// All calls come from the main thread. Voice ids are never reused; an id that is unknown,
// stopped or finished is ignored by every call.

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioDevice {
public:
    using Voice = std::uint64_t;
    static constexpr Voice no_voice = 0;

    virtual ~AudioDevice() = default;

    // Starts clip from its beginning as a new voice. gain: 0..1 (clamped), the voice's own
    // loudness before the master volume. loop: repeat until stopped. Returns no_voice when
    // nothing can play (null or undecodable clip; logged once per clip).
    virtual Voice play(const AssetPtr<AudioClip>& clip, bool loop, float gain) = 0;
    // Decodes clip now, so that its first play() starts without decoding work (music is
    // decoded while the scene loads, not in the frame that starts it). Nothing for a null clip.
    virtual void prepare(const AssetPtr<AudioClip>& clip) { (void)clip; }
    // Silences a voice for good.
    virtual void stop(Voice voice) = 0;
    // Changes a playing voice's gain (0..1, clamped).
    virtual void set_gain(Voice voice, float gain) = 0;
    // True from play() until the voice is stopped or, without loop, reaches the clip's end.
    virtual bool is_playing(Voice voice) const = 0;
    // The master volume over every voice, 0..1 (clamped); starts at 1.
    virtual void set_master_volume(float volume) = 0;
    virtual float master_volume() const = 0;
    // Called once at the end of every frame with that frame's length in seconds: the device's
    // clock moves on and voices that reached their end are let go.
    virtual void advance(double dt) = 0;
};

}  // namespace engine
