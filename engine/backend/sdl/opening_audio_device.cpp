/*
 * Answers audio calls at once while the mixer device opens on a helper thread, then forwards them
 * to the device that results. The two threads share to_prepare_, opened_ and why_ under mutex_,
 * and the settled_ flag, which the helper sets once the others are final. current() watches that
 * flag and runs hand_over() a single time. Callers hold this class's own voice ids, and voices_
 * maps them to inner ids, which change at the hand-over.
 */
#include "engine/backend/sdl/opening_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/mixer_audio_device.h"
#include "engine/core/log.h"

namespace engine {

OpeningAudioDevice::OpeningAudioDevice(bool start_now) {
    if (start_now) start();
}

void OpeningAudioDevice::start() {
    // A finished thread stays joinable until it is joined, and settled() covers the time after
    // that, so a second helper is not started.
    if (!helper_.joinable() && !settled()) helper_ = std::thread([this] { open_on_helper(); });
}

OpeningAudioDevice::~OpeningAudioDevice() {
    // The helper uses this object's members, so it must end before they go. A device that was
    // opened but not handed over is still in opened_ and closes below.
    if (helper_.joinable()) helper_.join();
    device_.reset();
    std::lock_guard lock(mutex_);
    opened_.reset();
}

void OpeningAudioDevice::open_on_helper() {
    std::string why;
    std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::open(&why);
    // Decode what the main thread prepared meanwhile here, one clip at a time, so that it
    // never waits on the lock for a decode.
    while (true) {
        AssetPtr<AudioClip> clip;
        {
            std::lock_guard lock(mutex_);
            // The empty check and settled_ share one lock, so a clip is either queued in time to
            // be decoded here or prepare() sees the flag and passes it on itself.
            if (!device || to_prepare_.empty()) {
                opened_ = std::move(device);
                why_ = std::move(why);
                to_prepare_.clear();
                settled_.store(true, std::memory_order_release);
                // A still screen sleeps in SDL's event wait: wake it so that the next frame
                // hands over and the music that started meanwhile is heard now.
                SDL_Event wake{};
                wake.type = SDL_USEREVENT;
                SDL_PushEvent(&wake);
                return;
            }
            clip = std::move(to_prepare_.front());
            to_prepare_.erase(to_prepare_.begin());
        }
        // No lock is needed, as the device is still local to this thread.
        device->prepare(clip);
    }
}

void OpeningAudioDevice::wait_until_settled() {
    if (helper_.joinable()) helper_.join();
    current();
}

// Const because is_playing() may be the first call to find the helper done, which is why the
// hand-over state is mutable.
AudioDevice& OpeningAudioDevice::current() const {
    if (!handed_over_ && settled_.load(std::memory_order_acquire)) hand_over();
    return device_ ? *device_ : static_cast<AudioDevice&>(stand_in_);
}

void OpeningAudioDevice::hand_over() const {
    // Set before the outcome is known, so a failed opening is warned about once.
    handed_over_ = true;
    {
        std::lock_guard lock(mutex_);
        if (!opened_) {
            log::warning("AUDIO: sound is off: ", why_, "; sounds are recorded, not played");
            return;
        }
        device_ = std::move(opened_);
    }
    device_->set_master_volume(master_);
    for (auto& [id, v] : voices_) {
        const bool was_playing = stand_in_.is_playing(v.inner);
        v.inner = was_playing ? device_->play(v.clip, v.loop, v.gain) : no_voice;
    }
    std::erase_if(voices_, [](const auto& entry) { return entry.second.inner == no_voice; });
}

AudioDevice::Voice OpeningAudioDevice::play(const AssetPtr<AudioClip>& clip, bool loop, float gain) {
    const Voice inner = current().play(clip, loop, gain);
    if (inner == no_voice) return no_voice;
    const Voice id = next_voice_++;
    // The clip is kept only for a restart in hand_over(). Later voices store null, so the table
    // does not keep their clips alive.
    voices_[id] = Voicing{handed_over_ ? nullptr : clip, loop, gain, inner};
    return id;
}

void OpeningAudioDevice::prepare(const AssetPtr<AudioClip>& clip) {
    if (!clip) return;
    if (!handed_over_) {
        // The lock ends with this block, because current() below may enter hand_over(), which
        // takes the same non-recursive mutex.
        std::unique_lock lock(mutex_);
        if (!settled_.load(std::memory_order_acquire)) {
            to_prepare_.push_back(clip);
            return;
        }
    }
    current().prepare(clip);
}

void OpeningAudioDevice::stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const Voice inner = it->second.inner;
    voices_.erase(it);
    current().stop(inner);
}

void OpeningAudioDevice::set_gain(Voice voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Kept here too, since hand_over() restarts the voice with this gain.
    it->second.gain = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
    current().set_gain(it->second.inner, gain);
}

bool OpeningAudioDevice::is_playing(Voice voice) const {
    // Fetched before the lookup, as a hand-over can erase entries and replace inner ids.
    AudioDevice& device = current();
    auto it = voices_.find(voice);
    return it != voices_.end() && device.is_playing(it->second.inner);
}

void OpeningAudioDevice::set_master_volume(float volume) {
    master_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    current().set_master_volume(volume);
}

void OpeningAudioDevice::advance(double dt) {
    AudioDevice& device = current();
    // The device ends its finished voices first, so the sweep below finds them no longer playing.
    device.advance(dt);
    // Finished voices are let go here too, so the table stays as small as what plays.
    std::erase_if(voices_, [&](const auto& entry) { return !device.is_playing(entry.second.inner); });
}

}  // namespace engine
