#pragma once
// The headless audio device: it sounds nothing and writes down what would have been heard, on
// its own clock of frame times. A voice without loop ends when its clip's length has passed.
//
// Every record carries the volume a listener would hear: the voice's gain times the master
// volume, so a muted source or a listener volume of 0 shows as 0.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

struct AudioEvent {
    enum class Kind {
        Play,    // a voice started
        Volume,  // the heard volume of a playing voice changed
        Stop,    // stopped by a call
        End,     // reached the clip's end (voices without loop)
    };
    Kind kind = Kind::Play;
    AudioDevice::Voice voice = AudioDevice::no_voice;
    std::string clip;     // the clip's asset path
    bool loop = false;
    float volume = 0.0f;  // heard volume after the event
    double time = 0.0;    // device clock, seconds since the device was made
    bool operator==(const AudioEvent&) const = default;
};

class RecordingAudioDevice : public AudioDevice {
public:
    Voice play(const AssetPtr<AudioClip>& clip, bool loop, float gain) override;
    void prepare(const AssetPtr<AudioClip>& clip) override;
    void stop(Voice voice) override;
    void set_gain(Voice voice, float gain) override;
    bool is_playing(Voice voice) const override;
    void set_master_volume(float volume) override;
    float master_volume() const override { return master_; }
    void advance(double dt) override;

    // Everything that happened, in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    // Play events only, in order.
    std::vector<AudioEvent> plays() const;
    // The voices playing now, each as its play event with the volume heard now.
    std::vector<AudioEvent> playing() const;
    double time() const { return time_; }
    // The asset paths of the clips prepared so far, in order, each with the device clock then.
    const std::vector<std::pair<std::string, double>>& prepared() const { return prepared_; }
    void clear_events() { events_.clear(); }

private:
    struct Voicing {
        AudioEvent started;
        float gain = 1.0f;
        double length = 0.0;
    };
    void finish_ended_voices();

    std::unordered_map<Voice, Voicing> voices_;
    std::vector<AudioEvent> events_;
    std::vector<std::pair<std::string, double>> prepared_;
    Voice next_voice_ = 1;
    float master_ = 1.0f;
    double time_ = 0.0;
};

}  // namespace engine
