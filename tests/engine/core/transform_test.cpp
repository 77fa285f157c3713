/*
 * Builds small object trees in a fresh World per test and checks what follows from them: world
 * positions and scales, which parents and layers are accepted, and which objects and components a
 * lookup returns. Parent links drive much of it, since a parent's position and scale feed into its
 * children's, and an inactive parent hides its children from lookups. Probe components are the
 * things to be found, and they record lifecycle events in a journal that lives outside the World.
 * Destruction has two stages here: a destroyed component drops out of lookups at once, and
 * world.step() then completes the removal.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

using engine::Object;
using engine::Vec3;
using engine::World;

namespace {

TEST(Transform, WorldPositionCombinesParentPositionAndScale) {
    World world;
    Object& parent = world.create_object("parent");
    parent.set_local_position({10, 20, 0});
    parent.set_local_scale({2, 3, 1});
    Object& child = world.create_object("child", &parent);
    child.set_local_position({1, 1, 5});
    // World position is the parent's position plus its scale times the local position, axis by
    // axis: 10 + 2*1 = 12, 20 + 3*1 = 23, 0 + 1*5 = 5.
    EXPECT_EQ(child.position(), (Vec3{12, 23, 5}));
    EXPECT_EQ(child.world_scale(), (Vec3{2, 3, 1}));
    // Setting a world position solves the same sum for the local one: (0 - 10) / 2 = -5 and (0 -
    // 20) / 3 = -20/3.
    child.set_position({0, 0, 0});
    EXPECT_EQ(child.local_position(), (Vec3{-5, -20.0f / 3.0f, 0}));
}

TEST(Transform, ReparentingKeepsTheWorldPositionUnlessAskedNotTo) {
    World world;
    Object& a = world.create_object("a");
    a.set_local_position({100, 0, 0});
    a.set_local_scale({2, 2, 2});
    Object& o = world.create_object("o");
    o.set_local_position({10, 10, 0});

    // By default the local values are recomputed so that the object stays put: (10 - 100) / 2 =
    // -45 and 10 / 2 = 5. Its world scale also stays 1 although the new parent's is 2.
    ASSERT_TRUE(o.set_parent(&a));
    EXPECT_EQ(o.position(), (Vec3{10, 10, 0}));
    EXPECT_EQ(o.local_position(), (Vec3{-45, 5, 0}));
    EXPECT_EQ(o.world_scale(), (Vec3{1, 1, 1}));

    // With false the local numbers are kept instead. Without a parent they are the world position,
    // so the object jumps from (10, 10, 0) to (-45, 5, 0).
    ASSERT_TRUE(o.set_parent(nullptr, false));
    EXPECT_EQ(o.position(), (Vec3{-45, 5, 0}));
    EXPECT_EQ(a.child_count(), 0u);
}

TEST(Transform, ParentCyclesAndOtherWorldsAreRefused) {
    World world, other;
    Object& root = world.create_object("root");
    Object& child = world.create_object("child", &root);
    Object& stranger = other.create_object("stranger");
    engine::log::Capture capture;
    // Three refusals: a descendant, the object itself and an object of another world. Each must
    // log one error and leave the tree as it was, which the last two checks confirm.
    EXPECT_FALSE(root.set_parent(&child));
    EXPECT_FALSE(root.set_parent(&root));
    EXPECT_FALSE(root.set_parent(&stranger));
    EXPECT_EQ(capture.messages(engine::log::Level::Error).size(), 3u);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(child.parent(), &root);
}

TEST(Transform, ReparentingUnderAnInactiveParentDisables) {
    // The journal outlives each World, so entries from an earlier test would break the exact
    // comparison below.
    probe::journal().clear();
    World world;
    Object& off = world.create_object("off");
    off.set_active(false);
    Object& o = world.create_object("o");
    o.add_component<probe::Probe>();
    // The move alone must switch the probe off. The object's own flag stays true; only the state
    // it gets through the hierarchy changes.
    o.set_parent(&off);
    EXPECT_EQ(probe::journal(), (std::vector<std::string>{"o.create", "o.enable", "o.disable"}));
    EXPECT_FALSE(o.active_in_hierarchy());
    EXPECT_TRUE(o.active_self());
}

TEST(Transform, LayersOutsideTheRangeAreRefused) {
    World world;
    Object& o = world.create_object("o");
    engine::log::Capture capture;
    for (int bad : {-1, 32, 1000}) EXPECT_FALSE(o.set_layer(bad)) << bad;
    EXPECT_TRUE(o.set_layer(31));
    EXPECT_EQ(o.layer(), 31);
}

TEST(Lookup, FindsOnlyActiveObjectsInCreationOrder) {
    World world;
    Object& a = world.create_object("item");
    a.set_tag("Camera");
    Object& hidden_parent = world.create_object("hidden");
    hidden_parent.set_active(false);
    Object& b = world.create_object("item", &hidden_parent);
    b.set_tag("Camera");
    Object& c = world.create_object("item");
    c.set_tag("Camera");
    a.add_component<probe::Probe>();
    b.add_component<probe::Probe>();
    c.add_component<probe::Probe>();

    EXPECT_EQ(world.find_with_tag("Camera"), &a);
    // The object b carries the tag too but sits under an inactive parent, so it is left out
    // although its own flag was never switched off.
    EXPECT_EQ(world.find_all_with_tag("Camera"), (std::vector<Object*>{&a, &c}));
    EXPECT_EQ(world.find_all<probe::Probe>().size(), 2u);
    EXPECT_EQ(world.find_first<probe::Probe>(), a.get_component<probe::Probe>());
    EXPECT_EQ(world.find_with_tag(""), nullptr);
    EXPECT_EQ(world.find_object("hidden/item"), nullptr);
    hidden_parent.set_active(true);
    EXPECT_EQ(world.find_object("hidden/item"), &b);
    EXPECT_EQ(world.find_object("nothing"), nullptr);
    EXPECT_EQ(hidden_parent.find_child("item"), &b);
    EXPECT_EQ(hidden_parent.get_component_in_children<probe::Probe>(), b.get_component<probe::Probe>());
}

// Lookups by class keep their lists between calls: each addition, copy and removal must show
// at once, in creation order, and a component being destroyed is skipped until it is gone.
TEST(Lookup, ByClassFollowsEveryAdditionCopyAndRemovalInCreationOrder) {
    World world;
    Object& a = world.create_object("a");
    Object& b = world.create_object("b");
    auto& on_b = b.add_component<probe::Probe>();
    using Probes = std::vector<probe::Probe*>;
    // This lookup comes before the next addition on purpose: once a list has been kept, the
    // addition has to show in it rather than in one built afresh.
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&on_b}));
    auto& on_a = a.add_component<probe::Probe>();  // an older object: first, though added later
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&on_a, &on_b}));
    EXPECT_EQ(world.find_first<probe::Probe>(), &on_a);

    Object* copy = world.instantiate(b);
    ASSERT_NE(copy, nullptr);
    auto* on_copy = copy->get_component<probe::Probe>();
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&on_a, &on_b, on_copy}));

    world.destroy(on_a);  // skipped at once
    EXPECT_EQ(world.find_first<probe::Probe>(), &on_b);
    world.step(0.01);  // gone
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&on_b, on_copy}));
    b.destroy();
    world.step(0.01);
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{on_copy}));
    // By now a has lost its only component and b is gone, so the copy's probe is the one component
    // left in the world.
    EXPECT_EQ(world.find_first<engine::Component>(), on_copy);  // by a base class too
    int visited = 0;
    world.for_each<probe::Probe>([&](probe::Probe& p) { visited += &p == on_copy; });
    EXPECT_EQ(visited, 1);
}

// The lists keep which components a lookup finds between calls too: every switch on or off,
// move and destruction must show at the next lookup, and a visit that switches others on or
// off sees each later one as it is when its turn comes.
TEST(Lookup, ByClassFollowsEverySwitchMoveAndDestructionAlsoWithinAVisit) {
    World world;
    Object& shown = world.create_object("shown");
    Object& hidden = world.create_object("hidden");
    hidden.set_active(false);
    Object& a = world.create_object("a", &shown);
    Object& b = world.create_object("b", &hidden);
    Object& c = world.create_object("c", &shown);
    auto& pa = a.add_component<probe::Probe>();
    auto& pb = b.add_component<probe::Probe>();
    auto& pc = c.add_component<probe::Probe>();
    using Probes = std::vector<probe::Probe*>;
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&pa, &pc}));
    hidden.set_active(true);
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&pa, &pb, &pc}));
    // The move happens while the new parent is still active, so it is the switch on the next line
    // that hides a, together with b.
    a.set_parent(&hidden);
    hidden.set_active(false);
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&pc}));
    EXPECT_EQ(world.find_first<probe::Probe>(), &pc);
    // Coming back under an active parent puts a first again: the order follows creation, not the
    // time an object became visible.
    a.set_parent(&shown);
    EXPECT_EQ(world.find_first<probe::Probe>(), &pa);
    c.destroy();
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&pa}));
    world.step(0.01);

    // Within one walk: the first visit shows b (found, it comes later) and hides a copy that
    // comes later still (not found).
    Object* d = world.instantiate(a);
    ASSERT_NE(d, nullptr);
    auto* pd = d->get_component<probe::Probe>();
    Probes visited;
    world.for_each<probe::Probe>([&](probe::Probe& p) {
        // True only in the first visit, because the push_back comes after this block. The switches
        // therefore happen once, while pb and pd are still ahead in the walk.
        if (visited.empty()) {
            hidden.set_active(true);
            d->set_active(false);
        }
        visited.push_back(&p);
    });
    EXPECT_EQ(visited, (Probes{&pa, &pb}));
    d->set_active(true);
    EXPECT_EQ(world.find_all<probe::Probe>(), (Probes{&pa, &pb, pd}));
}

TEST(Lookup, KeepingAcrossLoadsMarksTheRoot) {
    World world;
    Object& root = world.create_object("root");
    Object& child = world.create_object("child", &root);
    // Called on the child, yet the root must report the mark as well.
    child.keep_across_loads();
    EXPECT_TRUE(root.kept_across_loads());
    EXPECT_TRUE(child.kept_across_loads());
}

}  // namespace
