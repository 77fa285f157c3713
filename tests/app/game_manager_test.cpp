/*
 * Checks how the single GameManager is found, created, kept across scene loads and refused once
 * the app is closing. Each test gets a new World and cleared statics, then asks through Instance
 * and reads both the pointer and the captured log lines. Scene 1 supplies a tagged GameManager
 * with its colours, while a world without one makes Instance create its own. Scene loads and
 * removals are followed by a step, since the tests look at the world after that frame. A small
 * second singleton, Echoing, covers creation that asks for itself and the base rule for
 * destruction.
 */
#include <gtest/gtest.h>

#include "app/app_components.h"
#include "app/game_manager.h"
#include "engine/core/scene_file.h"

using chromble::GameManager;
using chromble::GameMode;
using engine::Object;
using engine::Ref;
using engine::World;
using engine::log::Capture;
using engine::log::Level;

namespace {

// The log lines are compared whole, so the spacing and spelling here have to match the singleton's
// text exactly.
const char* const created_line =
    "[Singleton] An instance of GameManager is needed in the scene, so '(singleton) GameManager' was created to "
    "survive scene loads.";
const char* const too_many_line =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene "
    "might fix it.";
const char* const quitting_line =
    "[Singleton] Instance 'GameManager' already destroyed on application quit. Won't create again - returning null.";

// Scenes from tests/app/fixtures/scenes/<n>.json.
class FixtureScenes : public engine::AssetResolver {
public:
    std::shared_ptr<engine::Asset> load(std::string_view path, engine::TypeId type) override {
        // Answers for templates alone; a request for another asset type gets null.
        if (type != engine::type_id<engine::Template>()) return nullptr;
        const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
        // With the variable unset, "scenes/1" becomes "./tests/app/fixtures/scenes/1.json", so the
        // tests then have to run from the source root.
        std::string file = std::string(root ? root : ".") + "/tests/app/fixtures/" + std::string(path) + ".json";
        return engine::read_scene_file_at(file, std::string(path), this);
    }
};

class AppState : public ::testing::Test {
protected:
    // The statics outlive a World, so they are cleared before one is made; otherwise a pointer or
    // quitting flag left by an earlier test would decide what Instance answers.
    void SetUp() override {
        chromble::register_app_components(engine::component_registry());
        GameManager::ResetStatics();
        world = std::make_unique<World>();
        world->set_service<engine::AssetResolver>(&scenes);
    }
    // The world goes first, because destroying its GameManager can set the quitting flag, which
    // the reset then clears.
    void TearDown() override {
        world.reset();
        GameManager::ResetStatics();
    }
    // The world holds a plain pointer to this resolver, so it is declared before the world and is
    // destroyed after it.
    FixtureScenes scenes;
    std::unique_ptr<World> world;
};

// A GameManager built directly, without an object, runs no set-up, so its catalogue lists are
// still empty.
TEST_F(AppState, AFreshOneHasItsInitialValues) {
    GameManager gm;
    EXPECT_TRUE(gm.isPanelFirtstTime);
    EXPECT_FALSE(gm.isFinalScreen);
    EXPECT_FALSE(gm.isImageClicked);
    EXPECT_FALSE(gm.isPaused);
    EXPECT_EQ(gm.categoryIndex, 0);
    EXPECT_EQ(gm.imageIndex, 0);
    EXPECT_EQ(gm.colorIndex, 0);
    EXPECT_EQ(gm.initialMode, GameMode::colorMode);
    EXPECT_TRUE(gm.pigmora.empty());
    EXPECT_TRUE(gm.colors.empty());
    for (const auto* items : {&gm.categoriesData, &gm.animalsData, &gm.carsData, &gm.dinosaursData, &gm.foodsData,
                              &gm.planesData, &gm.flowersData, &gm.backgroundsData, &gm.stickersData, &gm.papersData,
                              &gm.colorsData})
        EXPECT_TRUE(items->empty());
    // Pins the number behind the name, so reordering the modes fails here.
    EXPECT_EQ(static_cast<std::int32_t>(GameMode::drawMode), 1);
}

TEST_F(AppState, InstanceCreatesOneWhenNoneExistsThenHandsOutTheSame) {
    Capture capture;
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "(singleton) GameManager");
    EXPECT_TRUE(first->object().kept_across_loads());
    // The four colours seen in other tests come with scene 1; an instance created on demand has
    // none.
    EXPECT_TRUE(first->colors.empty());
    // The order matters: the new component's set-up logs while it is being added, before Instance
    // reports what it created.
    EXPECT_EQ(capture.messages(Level::Info), (std::vector<std::string>{"加载", created_line}));

    capture.clear();
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(AppState, InstanceFindsTheOneInTheScene) {
    world->load_scene(1);
    world->step(0.01);
    // Capturing starts after the load and its step, so the catalogue's own log line does not
    // appear in the expected list.
    Capture capture;
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->colors.size(), 4u);
    EXPECT_EQ(capture.messages(Level::Info),
              (std::vector<std::string>{"[Singleton] Using instance already created: GameManager"}));
}

TEST_F(AppState, TwoPresentGivesAnErrorAndOneOfThemAndDestroysNeither) {
    // Untagged, so neither removes itself.
    Ref<GameManager> a(&world->create_object("a").add_component<GameManager>());
    Ref<GameManager> b(&world->create_object("b").add_component<GameManager>());
    Capture capture;
    GameManager* got = GameManager::Instance();
    // Which of the two is handed out is left open; the test needs it to be one of them.
    EXPECT_TRUE(got == a.get() || got == b.get());
    EXPECT_EQ(capture.messages(Level::Error), (std::vector<std::string>{too_many_line}));
    // A removal that was only queued would take effect in this step, so the handles are checked
    // after it.
    world->step(0.01);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(world->find_all<GameManager>().size(), 2u);
}

TEST_F(AppState, ReloadingTheAppSceneLeavesOneAppStateWithItsFields) {
    world->load_scene(1);
    world->step(0.01);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    Ref<GameManager> survivor(gm);
    gm->categoryIndex = 3;
    gm->imageIndex = 7;
    gm->initialMode = GameMode::drawMode;
    // Marks one catalogue entry. If the reload rebuilt the survivor's lists, this name would be
    // overwritten.
    gm->animalsData[0].imageName = "kept";

    Capture capture;
    world->load_scene(1);
    world->step(0.01);
    EXPECT_TRUE(capture.contains(Level::Info, "加载"));  // the fresh copy built its catalog, then went
    ASSERT_TRUE(survivor);
    EXPECT_EQ(world->find_all<GameManager>(), (std::vector<GameManager*>{survivor.get()}));
    EXPECT_EQ(world->find_all_with_tag("GameManager").size(), 1u);
    EXPECT_EQ(survivor->categoryIndex, 3);
    EXPECT_EQ(survivor->imageIndex, 7);
    EXPECT_EQ(survivor->initialMode, GameMode::drawMode);
    ASSERT_EQ(survivor->animalsData.size(), 12u);
    EXPECT_EQ(survivor->animalsData[0].imageName, "kept");
    EXPECT_EQ(survivor->colors.size(), 4u);
    // The duplicate going away did not shut the accessor off.
    EXPECT_FALSE(GameManager::IsQuitting());
    EXPECT_EQ(GameManager::Instance(), survivor.get());
}

// Here Instance has no remembered pointer when the reload brings in a second copy. By the time it
// is asked, the copy must be gone, or the search would find two and log the error.
TEST_F(AppState, FirstAskAfterAReloadFindsTheSurvivorWithoutAnError) {
    world->load_scene(1);
    world->step(0.01);
    // Looked up through the world and not through Instance, which would fill the remembered
    // pointer and defeat the test.
    Ref<GameManager> survivor(world->find_first<GameManager>());
    world->load_scene(1);
    world->step(0.01);  // the fresh copy is gone; nobody asked for the instance before
    Capture capture;
    EXPECT_EQ(GameManager::Instance(), survivor.get());
    EXPECT_TRUE(capture.messages(Level::Error).empty());
}

TEST_F(AppState, AfterTheLastTaggedObjectGoesInstanceAnswersNone) {
    world->load_scene(1);
    world->step(0.01);
    ASSERT_NE(GameManager::Instance(), nullptr);
    world.reset();  // the app closes
    EXPECT_TRUE(GameManager::IsQuitting());

    World next;  // even with a world again, nothing is recreated
    Capture capture;
    // Asked twice because the warning is expected on each call, not just on the first.
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(capture.messages(Level::Warning), (std::vector<std::string>{quitting_line, quitting_line}));
    EXPECT_TRUE(next.objects().empty());
}

TEST_F(AppState, PauseAndUnpauseSetTheTimeScale) {
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // Called by name, so this also needs PauseGame to be registered with the class.
    EXPECT_TRUE(gm->call("PauseGame"));  // as a button bound in the scene would
    EXPECT_TRUE(gm->isPaused);
    EXPECT_EQ(world->time().time_scale(), 0.0f);
    gm->UnPauseGame();
    EXPECT_FALSE(gm->isPaused);
    EXPECT_EQ(world->time().time_scale(), 1.0f);
}

// A singleton whose creation asks for itself, and which uses the base destruction rule.
class Echoing : public chromble::Singleton<Echoing> {
public:
    static constexpr const char* class_name = "Echoing";
    static void describe(engine::ClassBuilder<Echoing>&) {}
    Echoing* seen_during_creation = nullptr;

protected:
    // Runs while the outer Instance call is still creating the object. The inner call has to find
    // this same one; creating another would run on_create again and never end.
    void on_create() override { seen_during_creation = Instance(); }
};

TEST_F(AppState, CreationMayAskForTheInstanceAgain) {
    // Echoing has statics of its own, which the fixture does not clear, so the test resets them at
    // both ends.
    Echoing::ResetStatics();
    Echoing* e = Echoing::Instance();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->seen_during_creation, e);
    EXPECT_EQ(world->find_all<Echoing>().size(), 1u);
    EXPECT_EQ(e->object().name(), "(singleton) Echoing");

    // Any destruction of an Echoing ends it for the run.
    e->object().destroy();
    world->step(0.01);
    Capture capture;
    EXPECT_EQ(Echoing::Instance(), nullptr);
    EXPECT_EQ(capture.messages(Level::Warning).size(), 1u);
    Echoing::ResetStatics();
}

// No GameManager was made in this world, so closing it does not set the quitting flag. That is why
// an error is expected here and not the quitting warning.
TEST_F(AppState, WithoutARunningWorldInstanceAnswersNone) {
    world.reset();
    Capture capture;
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(capture.messages(Level::Error).size(), 1u);
}

}  // namespace
