#pragma once
// Tweens: a value moved from `from` to `to` over `duration` seconds after `delay`, eased, on
// unscaled time (the interface still moves while the app has paused time). They tick only
// while playing: an idle tween costs nothing per frame.
//
// PlayForward runs towards `to`, PlayReverse towards `from`, each from where the tween is now;
// ResetToBeginning puts it at the start of its current direction (`from` forward, `to` in
// reverse) without playing. When a run reaches its end, onFinished is called (once per run).
// Playing towards the end it is already at finishes on the next frame.
//
// Scene fields: from, to ([x, y, z]), duration (seconds, default 0.25), delay, easing
// ("linear", "easeIn", "easeOut", "easeInOut", "backOut": a small overshoot), playOnEnable
// (play forward from the beginning each time it is enabled), onFinished (bindings).
// Described methods: PlayForward, PlayReverse, ResetToBeginning.
//
//   PositionTween: the object's local position. ScaleTween: its local scale.

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "ui/bindings.h"

namespace ui {

enum class Easing { Linear, EaseIn, EaseOut, EaseInOut, BackOut };

// Eased value of t in 0..1.
float ease(Easing e, float t);

class Tween : public engine::Component {
public:
    template <class C> static void describe(engine::ClassBuilder<C>& c) {
        c.field("from", &Tween::from)
            .field("to", &Tween::to)
            .field("duration", &Tween::duration)
            .field("delay", &Tween::delay)
            .field("easing", &Tween::easing,
                   {{"linear", Easing::Linear}, {"easeIn", Easing::EaseIn}, {"easeOut", Easing::EaseOut},
                    {"easeInOut", Easing::EaseInOut}, {"backOut", Easing::BackOut}})
            .field("playOnEnable", &Tween::play_on_enable)
            .field("onFinished", &Tween::on_finished)
            .method("PlayForward", &Tween::PlayForward)
            .method("PlayReverse", &Tween::PlayReverse)
            .method("ResetToBeginning", &Tween::ResetToBeginning);
    }

    engine::Vec3 from;
    engine::Vec3 to;
    float duration = 0.25f;
    float delay = 0.0f;
    Easing easing = Easing::EaseOut;
    bool play_on_enable = false;
    Bindings on_finished;

    void PlayForward() { play(true); }
    void PlayReverse() { play(false); }
    void ResetToBeginning();
    void play(bool forward);
    // Puts the tween at `t` (0 = from, 1 = to) and applies it, without playing.
    void sample(float t);

    bool playing() const { return playing_; }
    bool forward() const { return forward_; }
    float factor() const { return factor_; }
    // The value at the current factor.
    engine::Vec3 value() const;

protected:
    virtual void apply(engine::Vec3 v) = 0;
    void on_enable() override;
    void on_frame() override;

private:
    bool playing_ = false;
    bool forward_ = true;
    float factor_ = 0.0f;
    float wait_ = 0.0f;  // delay left
};

class PositionTween : public Tween {
public:
    static constexpr const char* class_name = "PositionTween";
    static void describe(engine::ClassBuilder<PositionTween>& c) { Tween::describe(c); }

protected:
    void apply(engine::Vec3 v) override;
};

class ScaleTween : public Tween {
public:
    static constexpr const char* class_name = "ScaleTween";
    static void describe(engine::ClassBuilder<ScaleTween>& c) {
        Tween::describe(c);
    }
    ScaleTween() {
        from = {1.0f, 1.0f, 1.0f};
        to = {1.0f, 1.0f, 1.0f};
    }

protected:
    void apply(engine::Vec3 v) override;
};

}  // namespace ui
