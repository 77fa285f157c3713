/*
 * Checks when delayed calls and coroutine routines run, what stops them, and which methods can be
 * called by name. Time moves only through step(), by 0.1 s a frame unless a test says otherwise,
 * and work that falls due between two frames runs in the later one. Routines and delayed calls
 * share the scaled clock but differ on inactive objects: routines end there, delayed calls still
 * run. The by-name tests pair each refusal with one warning and then check that the probe was left
 * unchanged.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

using engine::Object;
using engine::Ref;
using engine::Routine;
using engine::World;
using probe::journal;
using probe::Probe;

namespace {

// Ticks a counter every wait; records when it resumed (scaled time).
class Ticker : public engine::Component {
public:
    static constexpr const char* class_name = "Ticker";
    static void describe(engine::ClassBuilder<Ticker>& c) { c.method("Tick", &Ticker::Tick); }

    std::vector<double> resumed;
    int ticks = 0;
    bool* alive_flag = nullptr;  // set false when the routine's frame is destroyed

    void Tick() { ++ticks; }

    Routine Every(float seconds, int times) {
        // The guard is a local of the coroutine, so its destructor runs when the routine finishes
        // and also when it is dropped in the middle of a wait. That is how a test can see the
        // frame go.
        struct Guard {
            bool* flag;
            ~Guard() {
                if (flag) *flag = false;
            }
        } guard{alive_flag};
        for (int i = 0; i < times; ++i) {
            co_await engine::wait_seconds(seconds);
            // Recorded after the wait, so the list's size is the number of waits completed.
            resumed.push_back(world().time().time());
        }
    }

    Routine StopsItself() {
        co_await engine::next_frame();
        // Negative markers cannot be mistaken for the times that Every() records in the same list.
        resumed.push_back(-1);
        // The routine is still running here. It carries on to its next wait and is not resumed
        // from there.
        stop_all_routines();
        co_await engine::next_frame();
        resumed.push_back(-2);  // never reached
    }
};

class Schedule : public ::testing::Test {
protected:
    void step_frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    World world;
};

TEST_F(Schedule, DelayedCallRunsOnceAfterItsTime) {
    Ticker& t = world.create_object("t").add_component<Ticker>();
    ASSERT_TRUE(t.invoke("Tick", 0.25f));
    // The call is due at 0.25 s, between two frames, so it runs in the frame that brings the clock
    // to 0.3 s.
    step_frames(2);  // 0.2 s
    EXPECT_EQ(t.ticks, 0);
    EXPECT_TRUE(t.is_invoking("Tick"));
    step_frames(1);  // 0.3 s
    EXPECT_EQ(t.ticks, 1);
    EXPECT_FALSE(t.is_invoking());
    step_frames(5);
    EXPECT_EQ(t.ticks, 1);
}

TEST_F(Schedule, ZeroDelayWaitsForTheNextFrame) {
    Ticker& t = world.create_object("t").add_component<Ticker>();
    t.invoke("Tick", 0.0f);
    EXPECT_EQ(t.ticks, 0);
    // A step of zero length does not move the clock, yet the call runs: it waits for a frame, not
    // for time to pass.
    world.step(0.0);
    EXPECT_EQ(t.ticks, 1);
}

TEST_F(Schedule, OnlyDescribedNoArgumentMethodsCanBeDelayed) {
    Object& o = world.create_object("o");
    Probe& p = o.add_component<Probe>();
    engine::log::Capture capture;
    EXPECT_FALSE(p.invoke("Hidden", 0.1f));
    EXPECT_FALSE(p.invoke("Echo", 0.1f));  // takes a text
    EXPECT_FALSE(p.invoke("", 0.1f));
    EXPECT_EQ(capture.messages(engine::log::Level::Warning).size(), 3u);
    // 0.3 s is well past the delay of 0.1 s, so a count of zero shows that the refused calls were
    // not queued.
    step_frames(3);
    EXPECT_EQ(p.pings, 0);
}

TEST_F(Schedule, DelayedCallsAndRoutinesStandStillAtTimeScaleZero) {
    Ticker& t = world.create_object("t").add_component<Ticker>();
    t.invoke("Tick", 0.15f);
    t.start_routine(t.Every(0.15f, 1));
    world.time().set_time_scale(0.0f);
    // Ten frames add nothing to the scaled clock. Two more at scale 1 bring it to 0.2 s, past the
    // 0.15 s delay, so the routine records 0.2 and not 1.2.
    step_frames(10);
    EXPECT_EQ(t.ticks, 0);
    EXPECT_TRUE(t.resumed.empty());
    world.time().set_time_scale(1.0f);
    step_frames(2);
    EXPECT_EQ(t.ticks, 1);
    ASSERT_EQ(t.resumed.size(), 1u);
    EXPECT_NEAR(t.resumed[0], 0.2, 1e-9);
}

TEST_F(Schedule, DelayedCallsAndRoutinesDieWithTheirComponent) {
    bool routine_alive = true;
    Ticker& t = world.create_object("t").add_component<Ticker>();
    // Has to be set before the routine starts, because the guard copies the pointer when the body
    // begins.
    t.alive_flag = &routine_alive;
    t.invoke("Tick", 0.5f);
    t.start_routine(t.Every(0.1f, 100));
    step_frames(2);
    ASSERT_EQ(t.resumed.size(), 2u);
    // After the next step t refers to a destroyed component, so the checks below read just the
    // world and the local flag.
    t.object().destroy();
    world.step(0.1);  // destroyed at the end of this frame; it does not run in it
    EXPECT_TRUE(world.objects().empty());
    EXPECT_FALSE(routine_alive);  // its frame (and locals) went with it
    step_frames(10);              // nothing left to call
}

TEST_F(Schedule, RoutineRunsToItsFirstWaitAtOnceThenOnScaledTime) {
    Ticker& t = world.create_object("t").add_component<Ticker>();
    world.time().set_time_scale(0.5f);
    engine::RoutineId id = t.start_routine(t.Every(0.1f, 3));
    // Zero is what a refused start returns, as the test on inactive objects shows.
    EXPECT_NE(id, 0u);
    // Each wait of 0.1 s takes two frames of 0.05 s, so six frames give resumes at 0.1, 0.2 and
    // 0.3.
    step_frames(6);  // scaled 0.05 per frame
    ASSERT_EQ(t.resumed.size(), 3u);
    EXPECT_NEAR(t.resumed[0], 0.1, 1e-9);
    EXPECT_NEAR(t.resumed[1], 0.2, 1e-9);
    EXPECT_NEAR(t.resumed[2], 0.3, 1e-9);
}

TEST_F(Schedule, RoutineEndsWhenItsObjectLeavesTheActiveHierarchy) {
    bool alive = true;
    Ticker& t = world.create_object("t").add_component<Ticker>();
    t.alive_flag = &alive;
    t.start_routine(t.Every(0.1f, 100));
    step_frames(1);
    t.object().set_active(false);
    step_frames(1);
    EXPECT_FALSE(alive);
    // Switching the object back on does not revive the routine: the count stays at the one resume
    // from before.
    t.object().set_active(true);
    step_frames(3);
    EXPECT_EQ(t.resumed.size(), 1u);

    engine::log::Capture capture;
    t.object().set_active(false);
    EXPECT_EQ(t.start_routine(t.Every(0.1f, 1)), 0u);
    EXPECT_EQ(capture.messages(engine::log::Level::Warning).size(), 1u);
}

// Switches its own object back on when it is switched off.
class Stubborn : public Ticker {
public:
    static constexpr const char* class_name = "Stubborn";
    static void describe(engine::ClassBuilder<Stubborn>&) {}
    int enables = 0;

protected:
    void on_enable() override { ++enables; }
    // Runs while the object is being switched off, so the object is active again by the time
    // set_active(false) returns.
    void on_disable() override { object().set_active(true); }
};

TEST_F(Schedule, AnObjectSwitchedBackOnInItsDisableHandlerKeepsItsRoutines) {
    Stubborn& s = world.create_object("s").add_component<Stubborn>();
    s.start_routine(s.Every(0.1f, 100));
    step_frames(1);
    s.object().set_active(false);
    EXPECT_TRUE(s.object().active_self());
    // One enable came from adding the component, the second from the switch back on.
    EXPECT_EQ(s.enables, 2);
    step_frames(3);
    // One resume before the switch and three after it: the routine did not miss a frame.
    EXPECT_EQ(s.resumed.size(), 4u);
}

TEST_F(Schedule, RoutineCanStopItselfAndOthersCanStopOne) {
    Ticker& t = world.create_object("t").add_component<Ticker>();
    t.start_routine(t.StopsItself());
    engine::RoutineId other = t.start_routine(t.Every(0.05f, 100));
    // The first routine stops both in the first frame. Whether the second one got to run before
    // that is left open; the checks cover the markers and that the list stops growing.
    step_frames(3);
    EXPECT_EQ(std::count(t.resumed.begin(), t.resumed.end(), -1.0), 1);
    EXPECT_EQ(std::count(t.resumed.begin(), t.resumed.end(), -2.0), 0);
    // stop_all_routines in the first stopped the second too
    std::size_t before = t.resumed.size();
    step_frames(3);
    EXPECT_EQ(t.resumed.size(), before);
    t.stop_routine(other);  // already gone: harmless
}

TEST_F(Schedule, CancelInvokeByName) {
    Ticker& t = world.create_object("t").add_component<Ticker>();
    t.invoke("Tick", 0.1f);
    t.invoke("Tick", 0.3f);
    // Cancelling by name drops both pending calls, and the five frames run past the later one at
    // 0.3 s.
    t.cancel_invoke("Tick");
    step_frames(5);
    EXPECT_EQ(t.ticks, 0);
}

TEST_F(Schedule, DelayedCallOnAnInactiveObjectKeepsItsTime) {
    Ticker& t = world.create_object("t").add_component<Ticker>();
    t.invoke("Tick", 0.2f);
    // Unlike a routine, a pending call is not dropped when its object goes inactive, and it runs
    // without the object being switched on again.
    t.object().set_active(false);
    step_frames(3);
    EXPECT_EQ(t.ticks, 1);
}

TEST(CallByName, ArgumentsMustFitTheDescribedMethod) {
    World world;
    Object& o = world.create_object("o");
    Object& other = world.create_object("other");
    Probe& p = o.add_component<Probe>();
    struct Case {
        const char* method;
        engine::MethodArg arg;
        bool called;
    };
    // The rows share one probe, so the totals after the loop also show that refused calls changed
    // nothing. Hidden would have raised pings to 2.
    const Case cases[] = {
        {"Ping", {}, true},
        {"Echo", "hello", true},
        {"Count", 3, true},
        {"Pick", &other, true},
        {"Ping", "text", false},   // takes none
        {"Echo", {}, false},       // needs a text
        {"Count", 2.5f, false},    // needs a whole number
        {"Hidden", {}, false},     // not described
        {"Missing", {}, false},
    };
    for (const Case& c : cases) {
        engine::log::Capture capture;
        EXPECT_EQ(p.call(c.method, c.arg), c.called) << c.method;
        EXPECT_EQ(capture.messages(engine::log::Level::Warning).size(), c.called ? 0u : 1u) << c.method;
    }
    EXPECT_EQ(p.pings, 1);
    EXPECT_EQ(p.echoes, std::vector<std::string>{"hello"});
    EXPECT_EQ(p.counted, 3);
    EXPECT_EQ(p.picked, &other);
}

TEST(CallByName, HostMessagesReachTheNamedObject) {
    World world;
    Probe& p = world.create_object("Bridge").add_component<Probe>();
    EXPECT_TRUE(world.send_message("Bridge", "Echo", "ok"));
    engine::log::Capture capture;
    EXPECT_FALSE(world.send_message("Bridge", "Hidden", "x"));
    // The text is not quietly dropped to make the call fit: a method without parameters refuses
    // it.
    EXPECT_FALSE(world.send_message("Bridge", "Ping", "x"));  // takes no text
    EXPECT_FALSE(world.send_message("Nobody", "Echo", "x"));
    EXPECT_EQ(capture.messages(engine::log::Level::Warning).size(), 3u);
    EXPECT_EQ(p.echoes, std::vector<std::string>{"ok"});
    EXPECT_EQ(p.pings, 0);
}

TEST(CallByName, AHostMessageToAPathWithAnEmptyPartIsDropped) {
    World world;
    Object& root = world.create_object("Root");
    Probe& p = world.create_object("Child", &root).add_component<Probe>();
    EXPECT_TRUE(world.send_message("Root/Child", "Echo", "ok"));
    // A path is split at its slashes and each part must be a name. "Root/Child/" has an empty last
    // part, "/Root/Child" an empty first one, and "" is a single empty part.
    for (const char* path : {"Root/Child/", "/Root/Child", "Root//Child", "Root/", ""}) {
        SCOPED_TRACE(path);
        engine::log::Capture capture;
        EXPECT_FALSE(world.send_message(path, "Echo", "x"));
        EXPECT_EQ(capture.messages(engine::log::Level::Warning).size(), 1u);
        EXPECT_EQ(world.find_object(path), nullptr);
    }
    // Looking up a child follows the same rule, so a trailing slash does not find "Child".
    EXPECT_EQ(root.find_child("Child/"), nullptr);
    EXPECT_EQ(p.echoes, std::vector<std::string>{"ok"});
}

}  // namespace
