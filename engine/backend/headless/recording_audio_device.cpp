/*
 * Turns playback calls into a list of events, stamped by a clock that moves only in advance(). A
 * started voice stays in voices_ until stop() or the end of its clip removes it, and each audible
 * change on the way appends a copy of its play event with a new kind, volume and time. Calls for a
 * voice that has left the map do nothing, so callers may hold on to old ids. Where several voices
 * change at once their events are sorted first, because the map's own order is unspecified.
 */
#include "engine/backend/headless/recording_audio_device.h"

#include <algorithm>
#include <cmath>


namespace engine {

namespace {
// std::clamp would hand NaN back unchanged, as its comparisons are false, so NaN becomes silence
// first.
float clamp_unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioDevice::Voice RecordingAudioDevice::play(const AssetPtr<AudioClip>& clip, bool loop, float gain) {
    if (!clip) return no_voice;
    Voicing v;
    v.gain = clamp_unit(gain);
    v.length = clip->length();
    // The event gets the heard volume while v.gain keeps the plain one: gain 0.5 under master 0.5
    // records 0.25.
    v.started = {AudioEvent::Kind::Play, next_voice_++, clip->asset_path(), loop, v.gain * master_, time_};
    events_.push_back(v.started);
    const Voice id = v.started.voice;
    voices_.emplace(id, std::move(v));
    return id;
}

void RecordingAudioDevice::prepare(const AssetPtr<AudioClip>& clip) {
    if (clip) prepared_.emplace_back(clip->asset_path(), time_);
}

void RecordingAudioDevice::stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    AudioEvent e = it->second.started;
    e.kind = AudioEvent::Kind::Stop;
    e.volume = it->second.gain * master_;
    e.time = time_;
    events_.push_back(e);
    voices_.erase(it);
}

void RecordingAudioDevice::set_gain(Voice voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    gain = clamp_unit(gain);
    if (gain == it->second.gain) return;
    const float before = it->second.gain * master_;
    it->second.gain = gain;
    // With the master at 0 the new gain is stored but nothing audible changed; raising the master
    // later reports it.
    if (gain * master_ == before) return;
    AudioEvent e = it->second.started;
    e.kind = AudioEvent::Kind::Volume;
    e.volume = gain * master_;
    e.time = time_;
    events_.push_back(e);
}

bool RecordingAudioDevice::is_playing(Voice voice) const { return voices_.count(voice) != 0; }

void RecordingAudioDevice::set_master_volume(float volume) {
    volume = clamp_unit(volume);
    if (volume == master_) return;
    std::vector<Voice> ids;
    // The comparison needs the old master_, so the ids are gathered before it is replaced. A voice
    // with gain 0 is left out.
    for (const auto& [id, v] : voices_)
        if (v.gain * volume != v.gain * master_) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    master_ = volume;
    for (Voice id : ids) {
        const Voicing& v = voices_.at(id);
        AudioEvent e = v.started;
        e.kind = AudioEvent::Kind::Volume;
        e.volume = v.gain * master_;
        e.time = time_;
        events_.push_back(e);
    }
}

void RecordingAudioDevice::advance(double dt) {
    // A negative, NaN or infinite step leaves the clock alone, but ended voices are still looked
    // for.
    if (dt > 0.0 && std::isfinite(dt)) time_ += dt;
    finish_ended_voices();
}

void RecordingAudioDevice::finish_ended_voices() {
    std::vector<AudioEvent> ended;
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voicing& v = it->second;
        const double end = v.started.time + v.length;
        if (!v.started.loop && time_ >= end) {
            AudioEvent e = v.started;
            e.kind = AudioEvent::Kind::End;
            e.volume = v.gain * master_;
            // Dated when the clip ran out, not when the frame noticed: a 0.5 s clip started at 1.0
            // ends at 1.5 even if the clock jumps to 2.0.
            e.time = end;
            ended.push_back(e);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ended.begin(), ended.end(), [](const AudioEvent& a, const AudioEvent& b) {
        return a.time != b.time ? a.time < b.time : a.voice < b.voice;
    });
    events_.insert(events_.end(), ended.begin(), ended.end());
}

std::vector<AudioEvent> RecordingAudioDevice::plays() const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEvent::Kind::Play) out.push_back(e);
    return out;
}

std::vector<AudioEvent> RecordingAudioDevice::playing() const {
    std::vector<AudioEvent> out;
    for (const auto& [id, v] : voices_) {
        AudioEvent e = v.started;
        e.volume = v.gain * master_;
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const AudioEvent& a, const AudioEvent& b) { return a.voice < b.voice; });
    return out;
}

}  // namespace engine
