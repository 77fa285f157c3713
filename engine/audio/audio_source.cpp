/*
 * Drives device voices from a component's fields and its enable, frame and disable events. play
 * and play_one_shot start voices and keep their ids, on_frame brings their gain up to date and
 * forgets finished one-shots, and stop ends them all. applied_gain_ remembers the last gain sent,
 * so the device is called only when it changes.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// NaN needs its own test because std::clamp would return it unchanged.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip);
    c.field("loop", &AudioSource::loop);
    c.field("mute", &AudioSource::mute);
    c.field("volume", &AudioSource::volume);
    c.field("playOnAwake", &AudioSource::play_on_awake);
    c.method("Play", &AudioSource::play);
    c.method("Stop", &AudioSource::stop);
}

AudioDevice* AudioSource::device() const {
    Audio* audio = world().service<Audio>();
    return audio ? audio->device() : nullptr;
}

float AudioSource::own_gain() const { return mute ? 0.0f : unit(volume); }

void AudioSource::play() {
    if (!active_and_enabled()) {
        log::warning("AUDIO: cannot play a disabled audio source on \"", object().name(), "\"");
        return;
    }
    AudioDevice* d = device();
    if (!d) return;
    if (voice_ != AudioDevice::no_voice) d->stop(voice_);
    // Cleared at once, so voice_ does not keep a stopped id if the next line returns.
    voice_ = AudioDevice::no_voice;
    if (!clip) return;
    apply_gain();  // the one-shots still sounding take the same gain
    // apply_gain has just made applied_gain_ equal to own_gain(), so the new voice starts at the
    // current level.
    voice_ = d->play(clip, loop, applied_gain_);
}

void AudioSource::stop() {
    AudioDevice* d = device();
    if (d) {
        if (voice_ != AudioDevice::no_voice) d->stop(voice_);
        for (const OneShot& s : one_shots_) d->stop(s.voice);
    }
    voice_ = AudioDevice::no_voice;
    one_shots_.clear();
}

bool AudioSource::is_playing() const {
    if (voice_ == AudioDevice::no_voice) return false;
    AudioDevice* d = device();
    return d && d->is_playing(voice_);
}

void AudioSource::play_one_shot(const AssetPtr<AudioClip>& one_shot, float volume_scale) {
    if (!one_shot || !active_and_enabled()) return;
    AudioDevice* d = device();
    if (!d) return;
    // Brings applied_gain_ up to date before the new voice starts. Otherwise a volume changed and
    // then changed back before the next frame would look unchanged, leaving this voice at the
    // wrong level.
    apply_gain();
    const float scale = unit(volume_scale);
    AudioDevice::Voice v = d->play(one_shot, false, own_gain() * scale);
    // The scale is kept so later volume changes preserve the ratio: with scale 0.5, volume 0.8
    // gives 0.4.
    if (v != AudioDevice::no_voice) one_shots_.push_back({v, scale});
}

void AudioSource::set_mute(bool on) {
    mute = on;
    apply_gain();
}

void AudioSource::set_volume(float v) {
    volume = v;
    apply_gain();
}

void AudioSource::apply_gain() {
    const float gain = own_gain();
    // The initial -1 lies outside what own_gain() can return, so the first call always gets past
    // this test.
    if (gain == applied_gain_) return;
    applied_gain_ = gain;
    AudioDevice* d = device();
    if (!d) return;
    if (voice_ != AudioDevice::no_voice) d->set_gain(voice_, gain);
    for (const OneShot& s : one_shots_) d->set_gain(s.voice, gain * s.scale);
}

void AudioSource::on_enable() {
    if (play_on_awake) play();
}

void AudioSource::on_frame() {
    apply_gain();
    AudioDevice* d = device();
    if (!d) return;
    // Without this, the list would grow with each one-shot until stop().
    std::erase_if(one_shots_, [d](const OneShot& s) { return !d->is_playing(s.voice); });
}

void AudioSource::on_disable() { stop(); }

}  // namespace engine
