// What makes a frame still, and what the platform is told about the next due timer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/engine/core/probe.h"

using engine::Object;
using engine::Routine;
using engine::World;
using probe::Probe;

namespace {

class Waiter : public engine::Component {
public:
    static constexpr const char* class_name = "Waiter";
    static void describe(engine::ClassBuilder<Waiter>& c) { c.method("Ring", &Waiter::Ring); }
    int rings = 0;
    int wakes = 0;
    void Ring() { ++rings; }
    Routine After(float seconds) {
        co_await engine::wait_seconds(seconds);
        ++wakes;
    }
    Routine EveryFrame() {
        for (;;) {
            co_await engine::next_frame();
            ++wakes;
        }
    }
};

constexpr double dt = 1.0 / 60;

// Steps until a still frame; returns how many steps that took (at most 10).
int settle(World& w) {
    for (int i = 1; i <= 10; ++i) {
        w.step(dt);
        if (w.frame_was_still()) return i;
    }
    return 11;
}

TEST(ChangeTracking, EveryEngineChangeMakesTheFrameCountAndTheNextStepIsStill) {
    World w;
    Object& a = w.create_object("A");
    Object& b = w.create_object("B");
    Probe& p = b.add_component<Probe>();
    p.record_frames = false;
    ASSERT_EQ(settle(w), 2);  // the frame that created them is not still

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"position", [&] { a.set_local_position({1, 2, 3}); }},
        {"world position", [&] { a.set_position({4, 2, 3}); }},
        {"scale", [&] { a.set_local_scale({2, 2, 2}); }},
        {"layer", [&] { a.set_layer(5); }},
        {"deactivate", [&] { a.set_active(false); }},
        {"activate", [&] { a.set_active(true); }},
        {"parent", [&] { a.set_parent(&b); }},
        {"disable", [&] { p.set_enabled(false); }},
        {"enable", [&] { p.set_enabled(true); }},
        {"create", [&] { w.create_object("C"); }},
        {"add component", [&] { a.add_component<Probe>().record_frames = false; }},
        {"destroy", [&] { w.destroy(*w.find_object("C")); }},
        {"by hand", [&] { w.mark_changed(); }},
        {"a frame asked for", [&] { w.request_frame(); }},
    };
    for (const Case& c : cases) {
        c.change();
        w.step(dt);
        EXPECT_FALSE(w.frame_was_still()) << c.what;
        w.step(dt);
        EXPECT_TRUE(w.frame_was_still()) << c.what << ": the change must not keep counting";
    }
    // Setting what is already there changes nothing.
    a.set_local_position(a.local_position());
    a.set_active(true);
    p.set_enabled(true);
    a.set_layer(a.layer());
    w.step(dt);
    EXPECT_TRUE(w.frame_was_still());
}

TEST(ChangeTracking, OnlyMarkChangedAsksTheRendererForAFullRedraw) {
    World w;
    EXPECT_TRUE(w.take_full_redraw());  // a new world has never been drawn
    EXPECT_FALSE(w.take_full_redraw());
    w.create_object("A").set_local_position({1, 0, 0});
    EXPECT_FALSE(w.take_full_redraw());  // the renderer finds such changes itself
    w.mark_changed();
    EXPECT_TRUE(w.take_full_redraw());
    EXPECT_FALSE(w.take_full_redraw());
}

TEST(ChangeTracking, DueTimersAreActivityAndTellThePlatformWhenToWake) {
    World w;
    Waiter& waiter = w.create_object("W").add_component<Waiter>();
    settle(w);
    EXPECT_TRUE(std::isinf(w.seconds_until_due()));

    const double rings_at = w.time().time() + 2.0;
    waiter.invoke("Ring", 2.0f);
    waiter.start_routine(waiter.After(0.5f));
    w.step(dt);
    EXPECT_NEAR(w.seconds_until_due(), 0.5 - dt, 1e-6);
    w.time().set_time_scale(2.0f);
    EXPECT_NEAR(w.seconds_until_due(), (0.5 - dt) / 2, 1e-6);  // real seconds
    w.time().set_time_scale(0.0f);
    EXPECT_TRUE(std::isinf(w.seconds_until_due()));  // time stands still
    w.time().set_time_scale(1.0f);

    // The platform slept through the wait: the routine wakes on the next frame, which counts.
    w.step(dt);
    ASSERT_TRUE(w.frame_was_still());
    w.pass_idle_time(w.seconds_until_due());
    w.step(dt);
    EXPECT_EQ(waiter.wakes, 1);
    EXPECT_FALSE(w.frame_was_still());
    EXPECT_NEAR(w.seconds_until_due(), rings_at - w.time().time(), 1e-6);
    const double before = w.time().unscaled_time();
    w.pass_idle_time(10.0);  // much longer than the wait: the call runs once, on the next frame
    w.step(dt);
    EXPECT_EQ(waiter.rings, 1);
    EXPECT_DOUBLE_EQ(w.time().unscaled_time(), before + 10.0 + dt);

    // A routine that waits frame by frame keeps frames coming and is due at once.
    waiter.start_routine(waiter.EveryFrame());
    EXPECT_EQ(w.seconds_until_due(), 0.0);
    for (int i = 0; i < 3; ++i) {
        w.step(dt);
        EXPECT_FALSE(w.frame_was_still());
    }
}

TEST(ChangeTracking, IdleTimeMovesBothClocksButOwesNoFixedSteps) {
    World w;
    Probe& p = w.create_object("P").add_component<Probe>();
    p.record_frames = false;
    w.step(dt);
    const double scaled = w.time().time(), real = w.time().unscaled_time();
    w.time().set_time_scale(0.5f);
    w.pass_idle_time(4.0);
    EXPECT_DOUBLE_EQ(w.time().time(), scaled + 2.0);
    EXPECT_DOUBLE_EQ(w.time().unscaled_time(), real + 4.0);
    EXPECT_EQ(w.time().take_fixed_steps(), 0);
    w.pass_idle_time(-1.0);
    w.pass_idle_time(std::nan(""));
    EXPECT_DOUBLE_EQ(w.time().unscaled_time(), real + 4.0);
}

}  // namespace
