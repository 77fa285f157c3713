/*
 * Follows scene changes in a live world from the request to the objects that result. A request is
 * only noted when made; the next step carries it out, so the tests step the world before looking
 * at its objects. Scenes come from numbered fixture files through the loader that the fixture
 * registers as a service. The tests also cover what outlives a change, and that a failed change
 * leaves the old scene in place.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

using engine::Object;
using engine::Ref;
using engine::World;
using engine::log::Capture;
using engine::log::Level;
using probe::Probe;

namespace {

// Marks its object as kept as soon as it is created, so a later scene load does not remove it.
class Keeper : public engine::Component {
public:
    static constexpr const char* class_name = "Keeper";
    static void describe(engine::ClassBuilder<Keeper>&) {}

protected:
    void on_create() override { object().keep_across_loads(); }
};

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        probe::register_test_components();
        // Registration has to come before the first load, since a scene file naming an unknown
        // component type is refused.
        engine::component_registry().add<Keeper>();
        // The service is stored under the base type AssetResolver, so the template argument is
        // spelled out instead of being taken from the pointer.
        world.set_service<engine::AssetResolver>(&assets);
    }
    // Children are listed too, as scene 1 shows with its Menu and the Button below it.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& o : world.objects()) out.push_back(o->name());
        return out;
    }
    // Declared before the world and so destroyed after it, which keeps the registered pointer
    // valid for the world's whole life.
    probe::FolderAssets assets{probe::fixtures()};
    World world;
};

TEST_F(SceneLoad, HappensAtTheEndOfTheFrame) {
    world.load_scene(0);
    EXPECT_TRUE(world.objects().empty());
    EXPECT_TRUE(world.scene_load_pending());
    world.step(0.01);
    EXPECT_EQ(names(), (std::vector<std::string>{"Keeper", "Plain"}));
    EXPECT_EQ(world.scene(), 0);
    EXPECT_EQ(world.find_with_tag("Plain")->get_component<Probe>()->label, "scene 0");
}

TEST_F(SceneLoad, ReloadKeepsTheKeptObjectsAndReplacesTheRest) {
    world.load_scene(0);
    world.step(0.01);
    // A Ref turns false once its object is destroyed, so it can still be tested after the load; a
    // plain pointer would dangle.
    Ref<Object> keeper(world.find_object("Keeper"));
    Ref<Object> plain(world.find_object("Plain"));
    Object& made_in_code = world.create_object("MadeInCode");
    Ref<Object> code_ref(&made_in_code);

    world.load_scene(0);
    world.step(0.01);
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(plain);
    EXPECT_FALSE(code_ref);
    // The kept Keeper stays and the file brings another one. Loading does not look for an equal
    // object that is already there.
    EXPECT_EQ(names(), (std::vector<std::string>{"Keeper", "Keeper", "Plain"}));
    ASSERT_NE(world.find_object("Plain"), nullptr);
}

TEST_F(SceneLoad, ABadSceneLeavesTheCurrentOneAsItIs) {
    world.load_scene(0);
    world.step(0.01);
    Ref<Object> plain(world.find_object("Plain"));
    for (int bad : {2, 7}) {  // 2 does not read, 7 does not exist
        Capture capture;
        world.load_scene(bad);
        world.step(0.01);
        EXPECT_TRUE(plain) << bad;
        EXPECT_EQ(names(), (std::vector<std::string>{"Keeper", "Plain"})) << bad;
        EXPECT_EQ(world.scene(), 0);
        EXPECT_FALSE(capture.messages(Level::Warning).empty());
    }
}

// Had scene 0 been loaded first, its Keeper would have survived into scene 1, so the exact list of
// names also shows that the first request was dropped.
TEST_F(SceneLoad, LastRequestOfAFrameWins) {
    world.load_scene(0);
    world.load_scene(1);
    world.step(0.01);
    EXPECT_EQ(world.scene(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Menu", "Button"}));
}

TEST_F(SceneLoad, ReferencesInTheSceneLeadToTheLiveObjectsAndTemplatesCopy) {
    world.load_scene(1);
    world.step(0.01);
    Object* menu = world.find_object("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->position(), (engine::Vec3{1, 2, 3}));
    auto* h = menu->get_component<probe::Holder>();
    Object* button = menu->find_child("Button");
    ASSERT_NE(button, nullptr);
    // The scene is copied into the world, and the references must lead to the copies, not to
    // objects of the template.
    EXPECT_EQ(&button->world(), &world);
    EXPECT_EQ(h->target.get(), button);
    EXPECT_EQ(button->get_component<Probe>()->other.get(), menu);
    ASSERT_NE(h->picture, nullptr);
    ASSERT_NE(h->panel, nullptr);

    Object* panel = world.instantiate(*h->panel, menu);
    ASSERT_NE(panel, nullptr);
    Object* close = panel->find_child("Close");
    ASSERT_NE(close, nullptr);
    auto* ch = close->get_component<probe::Holder>();
    // References inside the panel point within this copy, even though it was placed under the
    // menu.
    EXPECT_EQ(ch->target.get(), panel);
    EXPECT_EQ(ch->probe.get(), panel->get_component<Probe>());
    EXPECT_EQ(panel->get_component<Probe>()->other.get(), close);
    // The same template is read once and copied as often as asked.
    Object* second = world.instantiate(*h->panel, menu);
    EXPECT_NE(second, panel);
    EXPECT_EQ(assets.templates.count("templates/Panel"), 1u);
}

TEST_F(SceneLoad, ByNameOpensAnyFileOfScenesAndNeverAPathOutside) {
    world.load_scene("0");  // a number's name is that scene
    world.step(0.01);
    EXPECT_EQ(world.scene(), 0);
    EXPECT_EQ(world.scene_name(), "0");
    world.load_scene(std::string_view("1"));
    world.step(0.01);
    EXPECT_EQ(world.scene(), 1);
    // Malformed names are turned down at the call, so nothing becomes pending and no step is
    // needed.
    for (const char* bad : {"", "../0", "sub/0", ".hidden"}) {
        Capture capture;
        world.load_scene(std::string_view(bad));
        EXPECT_FALSE(world.scene_load_pending()) << bad;
        EXPECT_EQ(capture.messages(Level::Warning).size(), 1u) << bad;
    }
    Capture capture;
    // This name is well formed, so the failure shows up when the step tries to load it.
    world.load_scene(std::string_view("missing"));
    world.step(0.01);
    EXPECT_EQ(world.scene(), 1);  // a name that does not load leaves the scene as it is
    EXPECT_EQ(world.scene_name(), "1");
}

// The fixture's loader belongs to its own world. This one has no such service, so the request ends
// in one error and an empty world.
TEST_F(SceneLoad, WithoutAnAssetLoaderNothingHappens) {
    World bare;
    Capture capture;
    bare.load_scene(0);
    bare.step(0.01);
    EXPECT_TRUE(bare.objects().empty());
    EXPECT_EQ(capture.messages(Level::Error).size(), 1u);
}

}  // namespace
