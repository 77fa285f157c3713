#pragma once
// The backend without a display: frames are drawn into memory at a fixed size, time moves by a
// fixed step per frame so every run of the same input gives the same frames, and audio is
// recorded instead of sounded. It reports no events of its own; scripts feed the input.

#include "engine/backend/backend.h"
#include "engine/backend/headless/recording_audio_device.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    static constexpr FrameSize default_size{1280, 800};
    static constexpr double default_frame_time = 1.0 / 60.0;

    // size: the frame size (non-positive sides fall back to the default size).
    // frame_time: seconds per frame (non-positive or non-finite falls back to 1/60).
    explicit HeadlessBackend(FrameSize size = default_size, double frame_time = default_frame_time);

    std::string_view name() const override { return "headless"; }
    void poll_events(Input&) override {}
    bool close_requested() const override { return close_requested_ || end_requested_; }
    bool refuse_close() override {
        close_requested_ = false;
        return !end_requested_;
    }
    FrameSize frame_size() const override { return size_; }
    void present(const FrameBuffer& frame) override;
    AudioDevice& audio_device() override { return audio_; }
    double next_frame() override { return frame_time_; }

    // The last frame presented (empty before the first). Kept by reference, not copied: it is
    // the presenter's frame, valid while that lives and showing what it holds now.
    const FrameBuffer& presented() const { return presented_ ? *presented_ : nothing_; }
    int presented_count() const { return presented_count_; }
    RecordingAudioDevice& recorder() { return audio_; }
    double frame_time() const { return frame_time_; }
    // As if the window were resized: the next frames are drawn at this size (non-positive
    // sides are ignored).
    void set_size(FrameSize size) {
        if (size.width > 0 && size.height > 0) size_ = size;
    }
    // As if the window were closed: the runner stops after the current frame.
    void request_close() { close_requested_ = true; }
    // As if the platform asked the app to end (a signal): a close that cannot be refused.
    void request_end() { end_requested_ = true; }

private:
    FrameSize size_;
    double frame_time_;
    const FrameBuffer* presented_ = nullptr;
    FrameBuffer nothing_;
    int presented_count_ = 0;
    bool close_requested_ = false;
    bool end_requested_ = false;
    RecordingAudioDevice audio_;
};

}  // namespace engine
