/*
 * Moves a factor between 0 and 1 on unscaled time, eases it and hands the resulting vector to the
 * subclass's apply, which writes the object's local position or scale. play arms a run and
 * on_frame advances it. The stored factor is linear and eased when the value is read, so a
 * reversal midway goes on from the same point.
 */
#include "ui/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ui {

float ease(Easing e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Easing::Linear: return t;
        case Easing::EaseIn: return t * t;
        case Easing::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        case Easing::EaseInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Easing::BackOut: {
            const float s = 1.70158f, u = t - 1.0f;
            // Passes 1 before settling: at t = 0.5, u is -0.5 and the result is about 1.088; t = 0
            // and t = 1 still give 0 and 1.
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
    }
    return t;
}

engine::Vec3 Tween::value() const {
    const float k = ease(easing, factor_);
    return from + (to - from) * k;
}

void Tween::play(bool fwd) {
    forward_ = fwd;
    playing_ = true;
    wait_ = delay;
}

void Tween::ResetToBeginning() { sample(forward_ ? 0.0f : 1.0f); }

void Tween::sample(float t) {
    factor_ = std::clamp(t, 0.0f, 1.0f);
    apply(value());
}

void Tween::on_enable() {
    if (!play_on_enable) return;
    forward_ = true;
    // Applied before the delay starts, so the object waits at from.
    sample(0.0f);
    play(true);
}

void Tween::on_frame() {
    if (!playing_) return;
    world().request_frame();  // a delay counts time with nothing moving: keep the frames coming
    float dt = static_cast<float>(world().time().unscaled_delta_time());
    if (wait_ > 0.0f) {
        // The part of the frame after the delay ran out already moves.
        wait_ -= dt;
        if (wait_ > 1e-6f) return;
        // With 0.010 s left and a 0.016 s frame, wait_ is now -0.006, and 0.006 s go into
        // movement.
        dt = -wait_;
        wait_ = 0.0f;
    }
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    factor_ = std::clamp(factor_ + (forward_ ? step : -step), 0.0f, 1.0f);
    apply(value());
    if ((forward_ && factor_ >= 1.0f) || (!forward_ && factor_ <= 0.0f)) {
        // Cleared before the callbacks, so a run that one of them starts with play is kept.
        playing_ = false;
        on_finished.call_all();
    }
}

void PositionTween::apply(engine::Vec3 v) { object().set_local_position(v); }

void ScaleTween::apply(engine::Vec3 v) { object().set_local_scale(v); }

}  // namespace ui
