#pragma once
// The world's clocks. Scaled time drives per-frame deltas, fixed steps, delayed calls and
// routines; unscaled time keeps running while the time scale is 0.

#include <cstdint>

namespace engine {

class Clock {
public:
    // Scaled seconds since the world started.
    double time() const { return time_; }
    // Real seconds since the world started.
    double unscaled_time() const { return unscaled_time_; }
    // Scaled seconds of this frame; inside a fixed step, the fixed step.
    float delta_time() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
    // Real seconds of this frame.
    float unscaled_delta_time() const { return unscaled_delta_time_; }

    float time_scale() const { return time_scale_; }
    // 0 stops scaled time (no fixed steps, delayed calls and routines stand still).
    // Returns false and logs a warning for a negative or non-finite scale, which is ignored.
    bool set_time_scale(float scale);

    float fixed_delta_time() const { return fixed_delta_time_; }
    // Returns false and logs a warning unless seconds is finite and > 0.
    bool set_fixed_delta_time(float seconds);

    // A long frame (a stall, a breakpoint) advances scaled time by at most this much.
    float maximum_delta_time() const { return maximum_delta_time_; }

    // Frames begun so far; the first frame is 1.
    std::int64_t frame_count() const { return frame_count_; }
    bool in_fixed_step() const { return in_fixed_step_; }

    // Used by World::step. A negative or non-finite delta counts as 0.
    void begin_frame(double unscaled_dt);
    // Credits real seconds that passed without frames: both times advance (scaled by the time
    // scale), deltas and fixed steps do not. Negative or non-finite seconds count as 0.
    void pass_idle_time(double seconds);
    // How many fixed steps this frame owes; takes them off the accumulator.
    int take_fixed_steps();
    void set_in_fixed_step(bool on) { in_fixed_step_ = on; }

private:
    double time_ = 0.0;
    double unscaled_time_ = 0.0;
    double fixed_accumulator_ = 0.0;
    float delta_time_ = 0.0f;
    float unscaled_delta_time_ = 0.0f;
    float time_scale_ = 1.0f;
    float fixed_delta_time_ = 0.02f;
    float maximum_delta_time_ = 1.0f / 3.0f;
    std::int64_t frame_count_ = 0;
    bool in_fixed_step_ = false;
};

}  // namespace engine
