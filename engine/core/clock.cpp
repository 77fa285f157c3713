/*
 * Advances scaled and real time once per frame, and banks scaled time from which whole fixed steps
 * are withdrawn. begin_frame has to run before take_fixed_steps for the new frame's time to count
 * towards its steps.
 */
#include "engine/core/clock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

bool Clock::set_time_scale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        log::warning("Time: time scale ", scale, " refused; it stays ", time_scale_);
        return false;
    }
    time_scale_ = scale;
    return true;
}

bool Clock::set_fixed_delta_time(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        log::warning("Time: fixed step ", seconds, " refused; it stays ", fixed_delta_time_);
        return false;
    }
    fixed_delta_time_ = seconds;
    return true;
}

void Clock::begin_frame(double unscaled_dt) {
    if (!std::isfinite(unscaled_dt) || unscaled_dt < 0.0) unscaled_dt = 0.0;
    ++frame_count_;
    unscaled_delta_time_ = static_cast<float>(unscaled_dt);
    unscaled_time_ += unscaled_dt;
    // Capped before scaling: a 2 s stall at scale 0.5 adds 1/3 * 0.5, about 0.167 s, while
    // unscaled time gets all 2 s.
    double scaled = std::min(unscaled_dt, static_cast<double>(maximum_delta_time_)) * time_scale_;
    delta_time_ = static_cast<float>(scaled);
    time_ += scaled;
    fixed_accumulator_ += scaled;
}

void Clock::pass_idle_time(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    unscaled_time_ += seconds;
    time_ += seconds * time_scale_;
}

int Clock::take_fixed_steps() {
    if (time_scale_ <= 0.0f) return 0;
    // A tiny tolerance so that 0.02 + 0.02 + 0.02 counts as three steps of 0.02.
    const double step = fixed_delta_time_;
    const double tolerance = step * 1e-6;
    int steps = 0;
    // With 0.05 s banked, a step of 0.02 yields 2 steps and leaves about 0.01 for the next frame.
    while (fixed_accumulator_ + tolerance >= step) {
        fixed_accumulator_ -= step;
        ++steps;
    }
    // The tolerance can let the last step overdraw slightly; a negative bank would delay the next
    // one.
    if (fixed_accumulator_ < 0.0) fixed_accumulator_ = 0.0;
    return steps;
}

}  // namespace engine
