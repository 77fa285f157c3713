/*
 * Checks when the world calls a component's hooks, and in what order, from creation through frames
 * to teardown. Probe and several of the small components below write a line to a shared journal as
 * their hooks run, and the tests compare it with the exact sequence they expect. The tests drive
 * time themselves through step(), so the seconds passed decide how many fixed steps come before
 * the frame. Many tests clear the journal once their objects are set up, which keeps creation
 * lines out of the expected list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/engine/core/probe.h"

using engine::Object;
using engine::World;
using probe::journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The journal outlives each world, and a world writes disable and destroy lines as it is torn
    // down, so what the test before left must go first.
    void SetUp() override { journal().clear(); }
    World world;
};

TEST_F(Lifecycle, HooksRunInOrderFromCreationToDestruction) {
    Object& a = world.create_object("a");
    a.add_component<Probe>();
    EXPECT_EQ(journal(), (Lines{"a.create", "a.enable"}));  // at once for an active object

    // 0.02f lies just below the double 0.02, so each step(0.02) covers one whole fixed step
    // instead of falling a hair short.
    world.time().set_fixed_delta_time(0.02f);
    world.step(0.02);  // one fixed step, one frame
    world.step(0.02);
    a.set_active(false);
    // Going off and on again brings disable and enable, but no second create.
    a.set_active(true);
    a.destroy();
    // destroy() leaves the removal to be finished by a step. Even one of zero length will do, and
    // the object gets no further a.frame line in it.
    world.step(0.0);
    EXPECT_EQ(journal(), (Lines{"a.create", "a.enable", "a.first_frame", "a.fixed", "a.frame", "a.fixed",
                                "a.frame", "a.disable", "a.enable", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyWhenActivated) {
    Object& parent = world.create_object("parent");
    parent.set_active(false);
    // The child's own flag is on; the inactive parent alone holds back its create and enable
    // hooks.
    Object& child = world.create_object("child", &parent);
    child.add_component<Probe>();
    world.step(0.1);
    EXPECT_TRUE(journal().empty());

    parent.set_active(true);
    EXPECT_EQ(journal(), (Lines{"child.create", "child.enable"}));
    journal().clear();
    // The create and enable hooks already ran inside set_active; first_frame waits for this step.
    // 0.01 s is shorter than a fixed step, so no child.fixed appears.
    world.step(0.01);
    EXPECT_EQ(journal(), (Lines{"child.first_frame", "child.frame"}));
}

TEST_F(Lifecycle, DestroyingANeverActiveObjectRunsNoHooks) {
    Object& o = world.create_object("sleeper");
    o.set_active(false);
    o.add_component<Probe>();
    // The create hook never ran, so there is nothing to pair it with: neither disable nor destroy
    // is called, yet the object still leaves the world.
    o.destroy();
    world.step(0.01);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButGetsNoFrames) {
    Object& o = world.create_object("o");
    o.set_active(false);
    Probe& p = o.add_component<Probe>();
    p.set_enabled(false);
    // Create follows the activity of the object, while enable, first_frame and frame also need the
    // component's own flag. So activation gives o.create alone, and the rest waits for
    // set_enabled(true).
    o.set_active(true);
    world.step(0.02);
    EXPECT_EQ(journal(), (Lines{"o.create"}));
    p.set_enabled(true);
    world.step(0.01);
    EXPECT_EQ(journal(), (Lines{"o.create", "o.enable", "o.first_frame", "o.frame"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeHierarchyParentFirst) {
    Object& root = world.create_object("root");
    Object& mid = world.create_object("mid", &root);
    Object& leaf = world.create_object("leaf", &mid);
    for (Object* o : {&root, &mid, &leaf}) o->add_component<Probe>();
    journal().clear();
    mid.set_active(false);
    EXPECT_EQ(journal(), (Lines{"mid.disable", "leaf.disable"}));
    journal().clear();
    leaf.set_active(false);  // already out of the hierarchy: nothing changes
    // mid is still off by its own flag, so switching root off and on reaches root's Probe and
    // neither of the two below it.
    root.set_active(false);
    root.set_active(true);
    EXPECT_EQ(journal(), (Lines{"root.disable", "root.enable"}));
}

TEST_F(Lifecycle, FirstFrameComesOnceBeforeFixedStepsAndFrames) {
    Object& o = world.create_object("o");
    o.add_component<Probe>();
    journal().clear();
    world.step(0.05);  // two fixed steps of 0.02
    EXPECT_EQ(journal(), (Lines{"o.first_frame", "o.fixed", "o.fixed", "o.frame"}));
}

TEST_F(Lifecycle, NoFixedStepsWhileTimeScaleIsZero) {
    Object& o = world.create_object("o");
    o.add_component<Probe>();
    journal().clear();
    // A scale of zero stops the scaled clock and with it the fixed steps, but frames go on and the
    // unscaled clock still adds 0.1 twice.
    world.time().set_time_scale(0.0f);
    world.step(0.1);
    world.step(0.1);
    EXPECT_EQ(journal(), (Lines{"o.first_frame", "o.frame", "o.frame"}));
    EXPECT_EQ(world.time().time(), 0.0);
    EXPECT_DOUBLE_EQ(world.time().unscaled_time(), 0.2);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        double dt;
        int frames;
        int fixed_steps;
    };
    // The expected count is the scaled time divided by 0.02, rounded down: six frames of 1/60 s
    // make 0.1 s and 5 steps, four of 0.02 s at half speed make 0.04 s and 2. The 10 s stall is
    // cut to 1/3 s, which holds 16 whole steps.
    for (const Case c : {Case{1.0f, 0.02, 5, 5}, Case{1.0f, 1.0 / 60, 6, 5}, Case{0.5f, 0.02, 4, 2},
                         Case{2.0f, 0.01, 3, 3}, Case{1.0f, 10.0, 1, 16}}) {  // a stall counts as 1/3 s
        World w;
        Object& o = w.create_object("o");
        o.add_component<Probe>();
        w.time().set_time_scale(c.scale);
        journal().clear();
        for (int i = 0; i < c.frames; ++i) w.step(c.dt);
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "o.fixed"), c.fixed_steps)
            << "scale " << c.scale << " dt " << c.dt;
    }
}

// A component that adds another while being created, and one that destroys its own object.
class Spawner : public engine::Component {
public:
    static constexpr const char* class_name = "Spawner";
    static void describe(engine::ClassBuilder<Spawner>&) {}

protected:
    // Adding the Probe runs its create and enable hooks inside this call, so their lines follow
    // spawner.create directly.
    void on_create() override {
        journal().push_back("spawner.create");
        world().create_object("spawned").add_component<Probe>();
    }
    void on_frame() override { journal().push_back("spawner.frame"); }
};

class MakesOnFrame : public engine::Component {
public:
    static constexpr const char* class_name = "MakesOnFrame";
    static void describe(engine::ClassBuilder<MakesOnFrame>&) {}
    // Limits the component to one new object; without it the second step of the test would add
    // more create and enable lines.
    bool done = false;

protected:
    void on_frame() override {
        if (done) return;
        done = true;
        world().create_object("late").add_component<Probe>();
    }
};
class Thrower : public engine::Component {
public:
    static constexpr const char* class_name = "Thrower";
    static void describe(engine::ClassBuilder<Thrower>&) {}

protected:
    void on_frame() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, ObjectsMadeDuringAFrameStartInTheNextOne) {
    world.create_object("maker").add_component<MakesOnFrame>();
    // Two steps of 0.005 s stay below one fixed step, so the journal shows frame hooks alone. The
    // new Probe is created and enabled during this frame, but its first_frame waits for the next.
    world.step(0.005);
    EXPECT_EQ(journal(), (Lines{"late.create", "late.enable"}));
    journal().clear();
    world.step(0.005);
    EXPECT_EQ(journal(), (Lines{"late.first_frame", "late.frame"}));
}

// Components with one per-frame hook each, and one that switches another off in its frame.
class FrameOnly : public engine::Component {
public:
    static constexpr const char* class_name = "FrameOnly";
    static void describe(engine::ClassBuilder<FrameOnly>&) {}
    // A plain pointer that owns nothing: it has to be cleared before its target is destroyed,
    // because on_frame calls through it whenever it is set.
    engine::Component* switch_off = nullptr;

protected:
    void on_frame() override {
        journal().push_back(object().name() + ".frame");
        if (switch_off) switch_off->set_enabled(false);
    }
};

class FixedOnly : public engine::Component {
public:
    static constexpr const char* class_name = "FixedOnly";
    static void describe(engine::ClassBuilder<FixedOnly>&) {}

protected:
    void on_fixed_step() override { journal().push_back(object().name() + ".fixed"); }
};

// Overrides no hook, so the passes have nothing to call on it; the test below puts one ahead of a
// FrameOnly on the same object.
class NoHooks : public engine::Component {
public:
    static constexpr const char* class_name = "NoHooks";
    static void describe(engine::ClassBuilder<NoHooks>&) {}
};

// Frames visit only components with work for that hook, from lists made again when one goes on
// or off, starts or goes: each change shows in the very pass it should, in creation order.
TEST_F(Lifecycle, EachHookReachesItsComponentsThroughEveryChangeInCreationOrder) {
    world.time().set_fixed_delta_time(0.02f);
    Object& a = world.create_object("a");
    a.add_component<NoHooks>();
    auto& a_frame = a.add_component<FrameOnly>();
    Object& b = world.create_object("b");
    b.add_component<FixedOnly>();
    Object& c = world.create_object("c");
    auto& c_frame = c.add_component<FrameOnly>();
    world.step(0.02);
    world.step(0.02);
    // The fixed pass runs through all objects before the frame pass begins, which is why b.fixed
    // precedes a.frame although a is older.
    EXPECT_EQ(journal(), (Lines{"b.fixed", "a.frame", "c.frame", "b.fixed", "a.frame", "c.frame"}));

    journal().clear();
    a_frame.switch_off = &c_frame;  // later in this very pass: not called
    world.step(0.02);
    // Left set, this would switch c_frame off again in the frame after it is enabled below.
    a_frame.switch_off = nullptr;
    b.set_active(false);
    world.step(0.02);
    EXPECT_EQ(journal(), (Lines{"b.fixed", "a.frame", "a.frame"}));

    journal().clear();
    c_frame.set_enabled(true);
    b.set_active(true);
    Object& d = world.create_object("d");  // made between frames: starts in the next one
    d.add_component<FrameOnly>();
    a.add_component<FixedOnly>();  // on an older object: before b's in the fixed pass
    world.step(0.02);
    EXPECT_EQ(journal(), (Lines{"a.fixed", "b.fixed", "a.frame", "c.frame", "d.frame"}));

    journal().clear();
    c.destroy();  // skipped at once, gone at the end of the frame
    world.step(0.02);
    // The second step runs after c is gone for good and shows that the order of the others is
    // unchanged.
    world.step(0.02);
    EXPECT_EQ(journal(), (Lines{"a.fixed", "b.fixed", "a.frame", "d.frame", "a.fixed", "b.fixed", "a.frame",
                                "d.frame"}));
}

TEST_F(Lifecycle, CreationCanMakeMoreObjects) {
    world.create_object("s").add_component<Spawner>();
    EXPECT_EQ(journal(), (Lines{"spawner.create", "spawned.create", "spawned.enable"}));
}

TEST_F(Lifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    // The thrower is created first, so its on_frame runs before the Probe's. The lines of "after"
    // therefore prove that the exception did not cut the pass short.
    world.create_object("t").add_component<Thrower>();
    world.create_object("after").add_component<Probe>();
    journal().clear();
    engine::log::Capture capture;
    world.step(0.01);
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "Thrower on \"t\": on_frame threw: boom"));
    EXPECT_EQ(journal(), (Lines{"after.first_frame", "after.frame"}));
}

TEST_F(Lifecycle, AFrameHookThatThrowsDoesNotStopLaterFrames) {
    struct Hooks : engine::FrameHooks {
        int throws_left = 1;
        // Throws on the first call, when throws_left goes from 1 to 0, and returns quietly on
        // later ones.
        void render(World&) override {
            if (throws_left-- > 0) throw std::runtime_error("lost device");
        }
    } hooks;
    world.add_frame_hooks(&hooks);
    world.create_object("a").add_component<Probe>();
    journal().clear();
    // Unlike an exception in a component's hook, one from render leaves step(). The component
    // frames have run by then, so this step still counts towards the two a.frame lines below.
    EXPECT_THROW(world.step(0.01), std::runtime_error);
    engine::log::Capture capture;
    world.step(0.01);
    EXPECT_TRUE(capture.messages(engine::log::Level::Error).empty());
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a.frame"), 2);
    // hooks is a local that dies before the fixture's world, so the world must let go of its
    // pointer here.
    world.remove_frame_hooks(&hooks);
}

TEST_F(Lifecycle, WorldTeardownDisablesAndDestroysEverything) {
    {
        // The inner scope makes the destructor run before the journal is checked.
        World w;
        Object& a = w.create_object("a");
        a.add_component<Probe>();
        w.create_object("b", &a).add_component<Probe>();
        journal().clear();
    }
    // Every disable comes before the first destroy, so while b is being disabled, a has not yet
    // had its destroy hook.
    EXPECT_EQ(journal(), (Lines{"a.disable", "b.disable", "a.destroy", "b.destroy"}));
}

TEST_F(Lifecycle, CurrentWorldIsTheNewestLiveOne) {
    EXPECT_EQ(World::current(), &world);
    {
        World inner;
        EXPECT_EQ(World::current(), &inner);
        // A storage world does not become the current one, though it is newer than inner. When
        // both are gone, the fixture's world is current again.
        World storage(World::Mode::storage);
        EXPECT_EQ(World::current(), &inner);
    }
    EXPECT_EQ(World::current(), &world);
}

}  // namespace
