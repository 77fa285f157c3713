// Tweens: forward, reverse, reset, delay, the finished binding, and unscaled time.
#include <gtest/gtest.h>

#include "probes.h"
#include "ui/tween.h"
#include "ui_rig.h"

namespace ui::test {
namespace {

// Holds one linear position tween whose finish is bound to the probe's Hit, so calls.size() counts
// the finishes. With the default 0.5 s, x moves 200 units a second: 0.25 s gives 50.
struct Tweened {
    UiRig rig;
    CallProbe* probe = nullptr;
    PositionTween* tween = nullptr;
    Tweened(float duration = 0.5f, float delay = 0.0f) {
        register_probes();
        probe = &rig.object("Probe", nullptr).add_component<CallProbe>();
        engine::Object& o = rig.object("Moving", nullptr);
        tween = &o.add_component<PositionTween>();
        tween->from = {0, 0, 0};
        tween->to = {100, 50, 0};
        tween->duration = duration;
        tween->delay = delay;
        tween->easing = Easing::Linear;
        tween->on_finished.push_back({probe, "Hit", nullptr});
        rig.step();
    }
    engine::Vec3 at() const { return tween->object().local_position(); }
};

TEST(Tween, ForwardReverseAndResetTable) {
    struct Step {
        const char* action;  // "forward", "reverse", "reset", "wait"
        double seconds;
        float x;             // expected local x after it
        int finished;        // onFinished calls so far
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Turning round midway is not a finish: 0.2 s forward gives 40, 0.1 s back gives 20, and the
    // single finish comes on reaching 0.
    const std::vector<Case> cases = {
        {"forward to the end", {{"forward", 0.25, 50, 0}, {"wait", 0.5, 100, 1}}},
        {"reverse from the end", {{"forward", 0.6, 100, 1}, {"reverse", 0.25, 50, 1}, {"wait", 0.5, 0, 2}}},
        {"reverse midway turns back from there", {{"forward", 0.2, 40, 0}, {"reverse", 0.1, 20, 0}, {"wait", 0.3, 0, 1}}},
        {"reset puts it at the start and does not finish", {{"forward", 0.6, 100, 1}, {"reset", 0.1, 0, 1}}},
        {"reset while reversed goes to the end", {{"forward", 0.6, 100, 1}, {"reverse", 0.1, 80, 1}, {"reset", 0.0, 100, 1}}},
        {"forward at the end finishes again", {{"forward", 0.6, 100, 1}, {"forward", 0.1, 100, 2}}},
    };
    // A new rig for each case restarts both the position and the count of finishes.
    for (const Case& c : cases) {
        Tweened t;
        for (const Step& s : c.steps) {
            const std::string a = s.action;
            if (a == "forward") t.tween->PlayForward();
            else if (a == "reverse") t.tween->PlayReverse();
            else if (a == "reset") t.tween->ResetToBeginning();
            // "wait" matches no branch above and only lets time pass. Zero seconds rounds to zero
            // frames, so the reset to 100 has to show at once, before a frame runs.
            t.rig.seconds(s.seconds);
            EXPECT_NEAR(t.at().x, s.x, 0.01f) << c.name << " after " << a;
            EXPECT_EQ(static_cast<int>(t.probe->calls.size()), s.finished) << c.name << " after " << a;
        }
    }
}

TEST(Tween, RunsOnUnscaledTimeWhileTheAppPausedTime) {
    Tweened t;
    // Scaled time stands still from here on, so the 15 frames below can reach 50 only on unscaled
    // time.
    t.rig.world().time().set_time_scale(0.0f);
    t.tween->PlayForward();
    t.rig.seconds(0.25);
    EXPECT_NEAR(t.at().x, 50.0f, 0.01f);
}

TEST(Tween, WaitsItsDelayFirst) {
    Tweened t(0.5f, 0.5f);
    t.tween->PlayForward();
    t.rig.seconds(0.45);
    EXPECT_EQ(t.at().x, 0.0f);
    // 27 frames and then 18 make 0.75 s, which is 0.25 s past the delay and gives x = 50. The
    // tolerance of 2 is less than one frame's movement of about 3.3.
    t.rig.seconds(0.3);
    EXPECT_NEAR(t.at().x, 100.0f * 0.25f / 0.5f, 2.0f);
}

TEST(Tween, AnIdleTweenLeavesItsObjectAlone) {
    Tweened t;
    // This point is off the tween's path (its z stays 0), so a single write by the idle tween
    // would show.
    t.tween->object().set_local_position({7, 8, 9});  // someone else moves it
    t.rig.seconds(0.5);
    EXPECT_EQ(t.at(), (engine::Vec3{7, 8, 9}));
    EXPECT_FALSE(t.tween->playing());
}

TEST(Tween, ScaleTweenAndEasingsReachTheirEnds) {
    UiRig rig;
    engine::Object& o = rig.object("Grow", nullptr);
    auto& s = o.add_component<ScaleTween>();
    s.from = {1, 1, 1};
    s.to = {1.2f, 1.2f, 1};
    for (Easing e : {Easing::Linear, Easing::EaseIn, Easing::EaseOut, Easing::EaseInOut, Easing::BackOut}) {
        // Both ends must be exact for every easing, or a tween would stop beside its target.
        EXPECT_FLOAT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(ease(e, 1.0f), 1.0f);
    }
    EXPECT_GT(ease(Easing::BackOut, 0.8f), 1.0f);  // the overshoot
    s.PlayForward();
    // The duration is left at its default, which must fit into these 30 frames.
    rig.seconds(0.5);
    EXPECT_EQ(o.local_scale(), (engine::Vec3{1.2f, 1.2f, 1}));
}

}  // namespace
}  // namespace ui::test
