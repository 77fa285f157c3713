#pragma once
// The sound device opened on a helper thread. Loading SDL2_mixer and finding and opening a
// device takes from a few milliseconds to 0.1 s, which the first frame must not wait for (the
// window starts the opening after its first present). Meanwhile a recording device stands in; when the real one is open, the main
// thread hands over at its next call: the voices still playing start there from their
// beginning (the music of the first screen begins a moment late, not never), and clips
// prepared meanwhile are decoded on the helper thread first, so the hand-over costs no
// decoding. When no device opens, the recording device stays (one warning says why). The
// helper wakes the frame loop's event wait when it is done, so a still screen hands over too.
//
// All AudioDevice calls come from the main thread, as everywhere.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/backend/headless/recording_audio_device.h"

namespace engine {

class MixerAudioDevice;

class OpeningAudioDevice final : public AudioDevice {
public:
    // Starts opening at once, or, with start_now false, at start().
    explicit OpeningAudioDevice(bool start_now = true);
    // Waits for the helper thread (the device cannot be closed half open).
    ~OpeningAudioDevice() override;

    Voice play(const AssetPtr<AudioClip>& clip, bool loop, float gain) override;
    void prepare(const AssetPtr<AudioClip>& clip) override;
    void stop(Voice voice) override;
    void set_gain(Voice voice, float gain) override;
    bool is_playing(Voice voice) const override;
    void set_master_volume(float volume) override;
    float master_volume() const override { return master_; }
    void advance(double dt) override;

    // Starts opening on the helper thread, once; the window calls it after its first frame,
    // which then shares the processor with nothing else of the app's.
    void start();

    // True once the helper thread is done, opened or not (for tests and logs).
    bool settled() const { return settled_.load(std::memory_order_acquire); }
    // Blocks until settled, then hands over; for tests.
    void wait_until_settled();

private:
    struct Voicing {
        AssetPtr<AudioClip> clip;
        bool loop = false;
        float gain = 1.0f;
        Voice inner = no_voice;
    };
    void open_on_helper();
    // The device the calls go to now, handing over first when the helper has settled.
    AudioDevice& current() const;
    void hand_over() const;

    std::thread helper_;
    mutable std::mutex mutex_;  // guards to_prepare_, opened_, why_
    std::vector<AssetPtr<AudioClip>> to_prepare_;
    mutable std::unique_ptr<MixerAudioDevice> opened_;
    mutable std::string why_;
    std::atomic<bool> settled_{false};

    mutable bool handed_over_ = false;
    mutable RecordingAudioDevice stand_in_;
    mutable std::unique_ptr<AudioDevice> device_;  // the real one after the hand-over
    mutable std::unordered_map<Voice, Voicing> voices_;
    Voice next_voice_ = 1;
    float master_ = 1.0f;
};

}  // namespace engine
