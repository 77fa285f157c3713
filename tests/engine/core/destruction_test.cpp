/*
 * Checks when destroyed objects and components really leave a world and which hooks run on the
 * way. The tests build a small hierarchy, call destroy(), which only marks the target, and then
 * step the world, because the removal happens at the end of that step. Probe components write
 * their hook calls to a shared journal, and comparing it with an expected list checks both the
 * order and the absence of repeats. Ref handles watch from outside and turn empty once their
 * target is gone.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

using engine::Object;
using engine::Ref;
using engine::World;
using probe::journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

class Destruction : public ::testing::Test {
protected:
    // The journal is reached through a free function and does not belong to the world, so lines
    // from an earlier test would otherwise show up in this one's comparisons.
    void SetUp() override { journal().clear(); }
    World world;
};

TEST_F(Destruction, WaitsForTheEndOfTheFrameAndTakesTheChildren) {
    Object& parent = world.create_object("parent");
    Object& child = world.create_object("child", &parent);
    parent.add_component<Probe>();
    child.add_component<Probe>();
    Ref<Object> parent_ref(&parent), child_ref(&child);
    Ref<Probe> probe_ref(child.get_component<Probe>());

    // Only the parent is destroyed by name; the child becomes pending through it.
    parent.destroy();
    // Still there until the frame ends, but no longer found and no longer run.
    EXPECT_TRUE(parent_ref);
    EXPECT_TRUE(child.pending_destroy());
    EXPECT_EQ(world.find_object("parent"), nullptr);
    EXPECT_EQ(world.find_first<Probe>(), nullptr);
    // Clearing after destroy() and before the step drops the creation lines, and it also makes the
    // expected disable lines prove that disabling waits for the end of the frame.
    journal().clear();
    world.step(0.01);
    // Both disables come before either destroy, parent first each time, and no frame line appears
    // although the world was stepped.
    EXPECT_EQ(journal(), (Lines{"parent.disable", "child.disable", "parent.destroy", "child.destroy"}));
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(probe_ref);
    EXPECT_EQ(probe_ref.get(), nullptr);
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(Destruction, DestroyingAComponentLeavesItsObject) {
    Object& o = world.create_object("o");
    Probe& p = o.add_component<Probe>();
    Ref<Probe> ref(&p);
    p.destroy();
    // Lookup skips a pending component at once, before the step removes it.
    EXPECT_EQ(o.get_component<Probe>(), nullptr);
    world.step(0.01);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(world.find_object("o"), &o);
}

TEST_F(Destruction, AChildDestroyedWithItsParentInTheSameFrameGoesOnce) {
    Object& parent = world.create_object("parent");
    Object& child = world.create_object("child", &parent);
    child.add_component<Probe>();
    journal().clear();
    child.destroy();
    // The parent's destruction reaches a child that is already pending. The child must not be
    // queued twice, or its hooks would run again.
    parent.destroy();
    world.step(0.01);
    EXPECT_EQ(journal(), (Lines{"child.disable", "child.destroy"}));
    EXPECT_TRUE(world.objects().empty());
}

// Destroys a named object from its own on_destroy: a chain resolved in the same end of frame.
class Chain : public engine::Component {
public:
    static constexpr const char* class_name = "Chain";
    static void describe(engine::ClassBuilder<Chain>&) {}
    // Left empty on the last link, which ends the chain.
    Ref<Object> next;

protected:
    void on_destroy() override {
        // Written before the next object is destroyed, so the journal shows the chain from its
        // head onwards.
        journal().push_back(object().name() + ".destroy");
        if (next) next->destroy();
    }
};

TEST_F(Destruction, DestructionHooksMayDestroyMore) {
    Object& a = world.create_object("a");
    Object& b = world.create_object("b");
    a.add_component<Chain>().next = &b;
    b.add_component<Chain>();
    a.destroy();
    // b is destroyed only while the end of this frame is already being worked through, so one step
    // has to pick up requests that arrive during the round.
    world.step(0.01);
    EXPECT_EQ(journal(), (Lines{"a.destroy", "b.destroy"}));
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(Destruction, AnObjectMovedUnderADoomedParentGoesWithIt) {
    Object& doomed = world.create_object("doomed");
    Object& mover = world.create_object("mover");
    doomed.destroy();
    // destroy() ran while doomed had no children, so marking the children at that moment is not
    // enough to catch the mover.
    mover.set_parent(&doomed);
    world.step(0.01);
    EXPECT_TRUE(world.objects().empty());
}

// A dying object whose own hooks put a child under it: the child is made, copied or moved
// there from on_disable or on_destroy.
class Adopter : public engine::Component {
public:
    static constexpr const char* class_name = "Adopter";
    static void describe(engine::ClassBuilder<Adopter>&) {}
    enum class How { create, instantiate, move };
    How how = How::create;
    // Selects the one hook that adopts. The other does nothing, so a run adopts once.
    bool from_disable = false;
    Ref<Object> stray;     // moved under this object
    Ref<Object> original;  // copied under this object

protected:
    void on_disable() override {
        if (from_disable) adopt();
    }
    void on_destroy() override {
        if (!from_disable) adopt();
    }

private:
    void adopt() {
        switch (how) {
            case How::create: world().create_object("made", &object()).add_component<Probe>(); break;
            // The original is dereferenced without a check, so it must be set and alive when the
            // hook runs.
            case How::instantiate: world().instantiate(*original, &object()); break;
            case How::move: stray->set_parent(&object()); break;
        }
    }
};

TEST_F(Destruction, ObjectsPutUnderADyingObjectByItsHooksDieWithItInTheSameRound) {
    struct Case {
        Adopter::How how;
        bool from_disable;
    };
    // Three ways of adopting times two hooks gives six cases. on_disable runs before on_destroy,
    // so the two hooks reach the dying object at different stages of its end.
    for (Case c : {Case{Adopter::How::create, false}, Case{Adopter::How::create, true},
                   Case{Adopter::How::instantiate, false}, Case{Adopter::How::instantiate, true},
                   Case{Adopter::How::move, false}, Case{Adopter::How::move, true}}) {
        SCOPED_TRACE(testing::Message() << "how " << int(c.how) << (c.from_disable ? " from on_disable" : " from on_destroy"));
        // A new world for each case, so the list of remaining objects starts from nothing.
        World w;
        Object& original = w.create_object("original");
        w.create_object("inner", &original).add_component<Probe>();
        original.set_active(false);  // its copies start inactive: only the destruction matters
        Object& stray = w.create_object("stray");
        w.create_object("stray child", &stray).add_component<Probe>();
        Object& dying = w.create_object("dying");
        Adopter& a = dying.add_component<Adopter>();
        a.how = c.how;
        a.from_disable = c.from_disable;
        a.stray = &stray;
        a.original = &original;
        Ref<Object> stray_ref(&stray);
        // Drops the create and enable lines of the setup, including those of the stray child.
        journal().clear();

        dying.destroy();
        w.step(0.01);
        const bool moved = c.how == Adopter::How::move;
        std::vector<std::string> left;
        for (const auto& o : w.objects()) left.push_back(o->name());
        // Moving takes the stray and its child down with the dying object. In the other cases the
        // stray stays, and what was made or copied must not appear in the list.
        EXPECT_EQ(left, (moved ? Lines{"original", "inner"} : Lines{"original", "inner", "stray", "stray child"}));
        EXPECT_EQ(stray_ref.get() != nullptr, !moved);
        // What was made or copied never started, so only the moved child has hooks to run.
        Lines ends;
        // The step also runs frame hooks of the stray child, which is still active then, so only
        // the ending lines are compared.
        for (const std::string& line : journal())
            if (line.ends_with(".disable") || line.ends_with(".destroy")) ends.push_back(line);
        EXPECT_EQ(ends, (moved ? Lines{"stray child.disable", "stray child.destroy"} : Lines{}));
        // Nothing of the round is left over for later frames.
        w.step(0.01);
        EXPECT_EQ(w.objects().size(), left.size());
    }
}

// Destroys a component of its own dying object from on_destroy.
class DropsSibling : public engine::Component {
public:
    static constexpr const char* class_name = "DropsSibling";
    static void describe(engine::ClassBuilder<DropsSibling>&) {}

protected:
    // The result is used unchecked: the object needs a Probe that lookup still finds at this
    // point.
    void on_destroy() override { object().get_component<Probe>()->destroy(); }
};

TEST_F(Destruction, AComponentDestroyedByAHookOfItsDyingObjectGoesOnce) {
    Object& o = world.create_object("o");
    o.add_component<DropsSibling>();
    o.add_component<Probe>();
    journal().clear();
    o.destroy();
    world.step(0.01);
    // A second step would show a removal left in the queue after the object had already taken its
    // component along.
    world.step(0.01);
    EXPECT_EQ(journal(), (Lines{"o.disable", "o.destroy"}));
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(Destruction, RefsCompareByTargetAndEmptyOnesAreEqual) {
    Object& a = world.create_object("a");
    Object& b = world.create_object("b");
    Ref<Object> ra(&a), rb(&b), ra2(&a), none;
    EXPECT_EQ(ra, ra2);
    EXPECT_FALSE(ra == rb);
    a.destroy();
    world.step(0.01);
    // Equality follows the current target, so it changes when that target dies: ra now equals a
    // Ref that was never set.
    EXPECT_EQ(ra, none);
    EXPECT_EQ(ra2.get(), nullptr);
}

}  // namespace
