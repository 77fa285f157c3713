#pragma once
// A sound manager on a hand-built World whose button click is a silent clip, played on a
// recording audio device, so a test can count the clicks a handler plays. The World's sources
// reach the device until they are gone: the counter must outlive the World it serves.

#include <algorithm>

#include "audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/backend/headless/recording_audio_device.h"
#include "engine/core/world.h"
#include "tests/engine/audio/silent_clip.h"

namespace chromble::test {

class ClickCounter {
public:
    ClickCounter() : audio_(&device_) {}
    explicit ClickCounter(engine::World& world) : audio_(&device_) { attach(world); }
    ClickCounter(const ClickCounter&) = delete;
    ClickCounter& operator=(const ClickCounter&) = delete;

    void attach(engine::World& world) {
        chromble::SoundManager::ResetStatics();
        world.set_service<engine::Audio>(&audio_);
        engine::Object& o = world.create_object("SoundManager");
        o.add_component<engine::AudioSource>();
        o.add_component<chromble::SoundManager>().buttonClickSound = engine::testing::silent_clip("Sounds/click", 0.05);
    }
    ~ClickCounter() { chromble::SoundManager::ResetStatics(); }

    int clicks() const {
        return static_cast<int>(std::count_if(device_.events().begin(), device_.events().end(), [](const auto& e) {
            return e.kind == engine::AudioEvent::Kind::Play && e.clip == "Sounds/click";
        }));
    }
    engine::Audio& audio() { return audio_; }

private:
    engine::RecordingAudioDevice device_;
    engine::Audio audio_;
};

}  // namespace chromble::test
