/*
 * Checks what World::instantiate copies, where references in the copy lead and when the copy's
 * hooks run. The tests build an original in a world or in a template's storage, copy it, and
 * compare the copy with the original by address, field values and object counts. The shared
 * journal shows the moment of creation, which depends on whether the copy is active. References
 * between members of the copied hierarchy must lead to their counterparts, while those leading out
 * of it keep their target.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

using engine::Object;
using engine::Ref;
using engine::World;
using probe::Holder;
using probe::journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

class Copying : public ::testing::Test {
protected:
    // Starts with an empty journal, since several tests compare its whole content.
    void SetUp() override { journal().clear(); }
    World world;
};

TEST_F(Copying, InsideReferencesLeadToTheCopyOutsideOnesAreKept) {
    Object& outside = world.create_object("outside");
    Object& panel = world.create_object("panel");
    Object& button = world.create_object("button", &panel);
    Probe& button_probe = button.add_component<Probe>();
    Holder& h = panel.add_component<Holder>();
    h.target = &button;        // inside
    // One list mixes an outside object, a child and the copied root itself, so the decision has to
    // be made per element and the order has to survive.
    h.targets = {&outside, &button, &panel};
    h.probe = &button_probe;   // inside, a component
    h.text = "kept";
    h.not_described = 42;
    button_probe.other = &outside;  // outside

    Object* copy = world.instantiate(panel);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &panel);
    Object* copied_button = copy->find_child("button");
    ASSERT_NE(copied_button, nullptr);
    ASSERT_NE(copied_button, &button);

    Holder* ch = copy->get_component<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->target.get(), copied_button);
    ASSERT_EQ(ch->targets.size(), 3u);
    EXPECT_EQ(ch->targets[0].get(), &outside);
    EXPECT_EQ(ch->targets[1].get(), copied_button);
    EXPECT_EQ(ch->targets[2].get(), copy);
    // A component reference is redirected as well, to the matching component on the copied button.
    EXPECT_EQ(ch->probe.get(), copied_button->get_component<Probe>());
    EXPECT_EQ(ch->text, "kept");
    EXPECT_EQ(ch->not_described, 0);  // only described fields are copied
    EXPECT_EQ(copied_button->get_component<Probe>()->other.get(), &outside);
    // The original is untouched.
    EXPECT_EQ(h.target.get(), &button);
    EXPECT_EQ(h.probe.get(), &button_probe);
}

TEST_F(Copying, EveryObjectExistsBeforeTheCopiesStart) {
    Object& panel = world.create_object("panel");
    // Deactivated before the children get their probes, so the originals write nothing to the
    // journal either.
    panel.set_active(false);  // a template kept inactive in the scene
    world.create_object("a", &panel).add_component<Probe>();
    world.create_object("b", &panel).add_component<Probe>();
    EXPECT_TRUE(journal().empty());

    Object* copy = world.instantiate(panel);
    EXPECT_TRUE(journal().empty());  // an inactive copy is created only when activated
    // Only the root of the copy was inactive itself, so activating it brings both children to
    // life, with create and enable finished for a before b begins.
    copy->set_active(true);
    EXPECT_EQ(journal(), (Lines{"a.create", "a.enable", "b.create", "b.enable"}));
}

class CountsSiblings : public engine::Component {
public:
    static constexpr const char* class_name = "CountsSiblings";
    static void describe(engine::ClassBuilder<CountsSiblings>&) {}
    std::size_t seen = 0;

protected:
    // Records the count at the moment of creation. The object must have a parent, as parent() is
    // used unchecked.
    void on_create() override { seen = object().parent()->child_count(); }
};

TEST_F(Copying, CreationSeesTheWholeCopy) {
    Object& panel = world.create_object("panel");
    world.create_object("first", &panel).add_component<CountsSiblings>();
    world.create_object("second", &panel);
    world.create_object("third", &panel);
    Object* copy = world.instantiate(panel);
    // The original "first" was alone when its component was added, so it saw 1. Seeing 3 in the
    // copy means its siblings were in place before the hook ran.
    EXPECT_EQ(copy->child(0)->get_component<CountsSiblings>()->seen, 3u);
}

TEST_F(Copying, KeepsLocalValuesUnderTheNewParent) {
    Object& holder = world.create_object("holder");
    holder.set_local_position({100, 0, 0});
    Object& item = world.create_object("01");
    item.set_local_position({1, 2, 3});
    item.set_local_scale({2, 2, 2});
    item.set_tag("Item");
    item.set_layer(5);
    Object* copy = world.instantiate(item, &holder);
    EXPECT_EQ(copy->parent(), &holder);
    EXPECT_EQ(copy->name(), "01");
    EXPECT_EQ(copy->local_position(), (engine::Vec3{1, 2, 3}));
    // The local x of 1 is kept and the holder's 100 is added, which gives 101; y and z stay as
    // they are because the holder's are 0.
    EXPECT_EQ(copy->position(), (engine::Vec3{101, 2, 3}));
    EXPECT_EQ(copy->local_scale(), (engine::Vec3{2, 2, 2}));
    EXPECT_EQ(copy->tag(), "Item");
    EXPECT_EQ(copy->layer(), 5);
}

TEST_F(Copying, ACopyUnderTheOriginalItselfDoesNotCopyTheCopy) {
    Object& a = world.create_object("a");
    Object& b = world.create_object("b", &a);
    // The new parent lies inside the hierarchy being copied. This call adds 2 objects to the first
    // 2, and the next one copies the 4 then present, giving 8.
    world.instantiate(a, &b);
    world.instantiate(a, &a);
    // a{b{a'{b'}}, a''{b''{a'''{b'''}}}}: each copy holds exactly what existed when it was asked for.
    EXPECT_EQ(world.objects().size(), 2u + 2u + 4u);
}

TEST_F(Copying, DisabledComponentsStayDisabledAndPendingOnesAreLeftOut) {
    Object& o = world.create_object("o");
    Probe& off = o.add_component<Probe>();
    off.set_enabled(false);
    Probe& gone = o.add_component<Probe>();
    // No step follows, so the component is still waiting for removal when the copy is made.
    gone.destroy();
    Object* copy = world.instantiate(o);
    // The one component left is the disabled probe; the pending one was not copied.
    ASSERT_EQ(copy->components().size(), 1u);
    EXPECT_FALSE(copy->get_component<Probe>()->enabled());
}

TEST_F(Copying, FromATemplatesStorage) {
    engine::Template t;
    Object& root = t.storage().create_object("root");
    Object& child = t.storage().create_object("child", &root);
    root.add_component<Probe>().other = &child;
    EXPECT_TRUE(journal().empty());  // nothing runs in a storage world

    Object* copy = world.instantiate(t, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->world(), &world);
    // The reference must leave the storage world too: it leads to the child of the copy, not to
    // the template's child.
    EXPECT_EQ(copy->get_component<Probe>()->other.get(), copy->find_child("child"));
    EXPECT_EQ(journal(), (Lines{"root.create", "root.enable"}));
}

TEST_F(Copying, UnderAParentOfAnotherWorldIsRefused) {
    World other;
    Object& stranger = other.create_object("stranger");
    Object& o = world.create_object("o");
    // Has to exist before the call in order to collect the error it logs.
    engine::log::Capture capture;
    EXPECT_EQ(world.instantiate(o, &stranger), nullptr);
    EXPECT_EQ(capture.messages(engine::log::Level::Error).size(), 1u);
    // Only o is left, so the refused call added nothing to this world.
    EXPECT_EQ(world.objects().size(), 1u);
}

}  // namespace
