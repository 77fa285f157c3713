// The app's own scenes on the headless backend: scene 1's sound manager starts the music,
// decoded while the scene loaded, and the project's clicks play over it.

#include <gtest/gtest.h>

#include "main/all_components.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/runner.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

// Runs the app's scene 1 in a headless Runner, stepped by hand, and reads from a recording audio
// device which clips were prepared, started and are still playing. Both tests reset the app
// singletons before the runner is built and again once its block has ended, so neither inherits a
// sound manager from another test.
TEST(SoundScene, TheAppSceneStartsTheMusicDecodedBeforeItsFirstFrameAndClicksPlayOverIt) {
    register_all_components(engine::component_registry());
    ResetAppSingletons();
    TempFolder data;
    engine::RunOptions options;
    options.headless = true;
    options.data_dir = data.path;
    options.first_scene = 1;  // past the agreement gate
    auto backend = std::make_unique<engine::HeadlessBackend>(engine::FrameSize{320, 200});
    // Taken before the backend moves into the runner. Moving the unique_ptr leaves the backend
    // where it is, so the reference holds for as long as the runner does.
    engine::RecordingAudioDevice& device = backend->recorder();
    {
        engine::Runner runner(options, std::move(backend), std::nullopt);
        // The limit of six frames makes a load that never comes fail at the assertion below
        // instead of looping forever.
        for (int i = 0; i < 6 && runner.world().scene() != 1; ++i) runner.step();
        ASSERT_EQ(runner.world().scene(), 1);
        runner.step();

        SoundManager* sm = SoundManager::Instance();
        ASSERT_NE(sm, nullptr);
        EXPECT_EQ(sm->object().name(), "SoundManager");
        EXPECT_TRUE(sm->object().kept_across_loads());

        std::vector<engine::AudioEvent> plays = device.plays();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].clip, "Sounds/music");
        EXPECT_TRUE(plays[0].loop);
        // Decoded in the frame that loaded the scene, before the frame that starts it.
        ASSERT_FALSE(device.prepared().empty());
        EXPECT_EQ(device.prepared().front().first, "Sounds/music");
        EXPECT_LT(device.prepared().front().second, plays[0].time);

        sm->PlayButtonClickSound();
        sm->PlayButtonClickSound();
        sm->PlayPlayButtonSound();
        runner.step();
        std::vector<std::string> playing;
        for (const engine::AudioEvent& e : device.playing()) playing.push_back(e.clip);
        std::sort(playing.begin(), playing.end());
        // Sorted first, so the order in which the device lists its clips does not matter. Two
        // click entries show that the second click does not cut off the first.
        EXPECT_EQ(playing, (std::vector<std::string>{"Sounds/click", "Sounds/click", "Sounds/music", "Sounds/play"}));
    }
    ResetAppSingletons();
}

TEST(SoundScene, LoadingTheAppSceneAgainKeepsOneSoundManagerAndOneMusic) {
    register_all_components(engine::component_registry());
    ResetAppSingletons();
    TempFolder data;
    engine::RunOptions options;
    options.headless = true;
    options.data_dir = data.path;
    options.first_scene = 1;
    auto backend = std::make_unique<engine::HeadlessBackend>(engine::FrameSize{320, 200});
    engine::RecordingAudioDevice& device = backend->recorder();
    {
        engine::Runner runner(options, std::move(backend), std::nullopt);
        for (int i = 0; i < 3; ++i) runner.step();
        SoundManager* kept = SoundManager::Instance();
        runner.world().load_scene(1);
        for (int i = 0; i < 3; ++i) runner.step();
        EXPECT_EQ(runner.world().find_all<SoundManager>(), (std::vector<SoundManager*>{kept}));
        EXPECT_EQ(SoundManager::Instance(), kept);
        EXPECT_EQ(device.playing().size(), 1u);
        // One clip playing could also be music stopped and started again; a single recorded start
        // shows it ran on through the reload.
        EXPECT_EQ(device.plays().size(), 1u);
    }
    ResetAppSingletons();
}

}  // namespace
}  // namespace chromble::test
