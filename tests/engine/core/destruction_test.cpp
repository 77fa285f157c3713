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

    parent.destroy();
    // Still there until the frame ends, but no longer found and no longer run.
    EXPECT_TRUE(parent_ref);
    EXPECT_TRUE(child.pending_destroy());
    EXPECT_EQ(world.find_object("parent"), nullptr);
    EXPECT_EQ(world.find_first<Probe>(), nullptr);
    journal().clear();
    world.step(0.01);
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
    Ref<Object> next;

protected:
    void on_destroy() override {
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
    world.step(0.01);
    EXPECT_EQ(journal(), (Lines{"a.destroy", "b.destroy"}));
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(Destruction, AnObjectMovedUnderADoomedParentGoesWithIt) {
    Object& doomed = world.create_object("doomed");
    Object& mover = world.create_object("mover");
    doomed.destroy();
    mover.set_parent(&doomed);
    world.step(0.01);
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
    EXPECT_EQ(ra, none);
    EXPECT_EQ(ra2.get(), nullptr);
}

}  // namespace
