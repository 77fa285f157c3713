#pragma once
// The audio service on the World: the backend's device and the global listener volume, which
// scales every voice at once (0 mutes the whole app, 1 is full volume).
//
//   if (auto* audio = world.service<engine::Audio>()) audio->set_listener_volume(0.0f);

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"

namespace engine {

class Audio {
public:
    // device: the backend's device, not owned; null gives silence (sources play nothing).
    explicit Audio(AudioDevice* device = nullptr) : device_(device) {
        if (device_) device_->set_master_volume(volume_);
    }

    AudioDevice* device() const { return device_; }

    float listener_volume() const { return volume_; }
    // Clamped to 0..1 (NaN counts as 0); applies at once to everything playing and to come.
    void set_listener_volume(float volume) {
        volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
        if (device_) device_->set_master_volume(volume_);
    }

private:
    AudioDevice* device_ = nullptr;
    float volume_ = 1.0f;
};

}  // namespace engine
