// The sound manager on a recording audio device: which track set-up starts, one-shots over the
// music, the in-game loop, muting and the listener volume.

#include <gtest/gtest.h>

#include "tests/services_rig.h"

namespace chromble::test {
namespace {

using engine::AudioEvent;

// One object like the app scene's: main source first, the loop source second. {{extra}} are
// more SoundManager fields.
std::string sound_object(const std::string& source_clip, const std::string& extra) {
    // source_clip is pasted in as a raw JSON value, so callers bring its quotes with them; extra
    // follows the last field directly and so has to begin with a comma unless it is empty.
    return R"({ "objects": [ { "name": "Sound", "components": [
        { "type": "AudioSource", "clip": )" + source_clip + R"(, "loop": true },
        { "type": "AudioSource", "id": "loop", "loop": true },
        { "type": "SoundManager", "inGameLoopAudioSource": "loop",
          "buttonClickSound": "Sounds/click", "playButtonSound": "Sounds/play" )" + extra + R"( } ] } ] })";
}

std::vector<AudioEvent> playing_clip(const engine::RecordingAudioDevice& d, const std::string& clip) {
    std::vector<AudioEvent> out;
    // One clip can be sounding several times at once, so the matches are returned as a list and
    // the tests count them.
    for (const AudioEvent& e : d.playing())
        if (e.clip == clip) out.push_back(e);
    return out;
}

class Sound : public testing::Test {
protected:
    SoundManager* make(const std::string& source_clip, const std::string& extra) {
        engine::Object* o = rig.spawn(sound_object(source_clip, extra));
        // A failed spawn gives a null manager, so that tests can stop at an ASSERT.
        return o ? o->get_component<SoundManager>() : nullptr;
    }
    ServicesRig rig;
};

struct TrackCase {
    const char* name;
    bool multiple;
    const char* expected;
};

TEST_F(Sound, SetUpChoosesTheTrackByIsMultipleSoundsAndStartsIt) {
    const TrackCase cases[] = {
        {"menu track", true, "Sounds/play"},
        {"in-game track", false, "Sounds/click"},
    };
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is authored with a third clip, so neither expected track could be there
        // unless set-up had put it there.
        SoundManager* sm = make(R"("Sounds/music")", std::string(", \"isMultipleSounds\": ") +
                                                        (c.multiple ? "true" : "false") +
                                                        R"(, "menuBGSound": "Sounds/play", "gameBGSound": "Sounds/click")");
        ASSERT_NE(sm, nullptr);
        rig.step();
        ASSERT_NE(sm->MainSource(), nullptr);
        EXPECT_EQ(sm->MainSource()->clip->asset_path(), c.expected);
        EXPECT_TRUE(sm->MainSource()->is_playing());
        ASSERT_EQ(playing_clip(rig.device, c.expected).size(), 1u);
        EXPECT_TRUE(playing_clip(rig.device, c.expected)[0].loop);
        // The manager is reached through a static instance, so the old one is destroyed, the step
        // completes that and the statics are reset before the next case builds its own.
        rig.world->destroy(sm->object());
        rig.step();
        SoundManager::ResetStatics();
    }
}

TEST_F(Sound, AMissingTrackKeepsTheAuthoredClipAndAPlayingSourceIsLeftAlone) {
    SoundManager* sm = make(R"("Sounds/music")", R"(, "isMultipleSounds": true)");
    ASSERT_NE(sm, nullptr);
    rig.step();
    // isMultipleSounds asks for the menu track, but no menuBGSound is given, so the source keeps
    // its clip and is still started.
    EXPECT_EQ(sm->MainSource()->clip->asset_path(), "Sounds/music");
    EXPECT_EQ(playing_clip(rig.device, "Sounds/music").size(), 1u);

    // Already playing when set-up runs: not restarted.
    rig.device.clear_events();
    engine::Object* o = rig.spawn(R"({ "objects": [ { "name": "Other", "components": [
        { "type": "AudioSource", "clip": "Sounds/music", "loop": true, "playOnAwake": true },
        { "type": "SoundManager", "gameBGSound": "Sounds/music" } ] } ] })");
    ASSERT_NE(o, nullptr);
    rig.step();
    // The single play is the source's own playOnAwake start; a restart would have been recorded as
    // a second one.
    EXPECT_EQ(rig.device.plays().size(), 1u);
}

TEST_F(Sound, WithoutAudioSourceOrClipsNothingPlaysAndNothingFails) {
    // No sound object is spawned here, yet Instance still returns a manager, one with no source
    // and no clips to play.
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    rig.step();
    sm->PlayButtonClickSound();
    sm->PlayCreamApplySound();
    sm->PlayMuteSound();
    EXPECT_TRUE(rig.device.events().empty());
}

TEST_F(Sound, OverlappingClicksPlayOverTheMusicWithoutCuttingIt) {
    SoundManager* sm = make(R"("Sounds/music")", "");
    rig.step();
    sm->PlayButtonClickSound();
    rig.step();
    sm->PlayButtonClickSound();
    sm->PlayPlayButtonSound();
    // Two clicks sounding together show that a one-shot gets a voice of its own and does not
    // replace the one before it.
    EXPECT_EQ(playing_clip(rig.device, "Sounds/click").size(), 2u);
    EXPECT_EQ(playing_clip(rig.device, "Sounds/play").size(), 1u);
    EXPECT_EQ(playing_clip(rig.device, "Sounds/music").size(), 1u);
    // Counting voices would not reveal music that was stopped and started again, so the log is
    // searched for stops as well.
    for (const AudioEvent& e : rig.device.events()) EXPECT_NE(e.kind, AudioEvent::Kind::Stop) << e.clip;
    EXPECT_EQ(sm->MainSource()->clip->asset_path(), "Sounds/music");
}

TEST_F(Sound, ListenerVolumeZeroSilencesMusicAndClicksAndLeavesIsSound) {
    SoundManager* sm = make(R"("Sounds/music")", "");
    rig.step();
    rig.audio.set_listener_volume(0.0f);
    sm->PlayButtonClickSound();
    rig.step();
    // Both sounds are still playing, only at volume 0; the listener volume scales what is heard
    // and stops nothing.
    ASSERT_EQ(rig.device.playing().size(), 2u);
    for (const AudioEvent& e : rig.device.playing()) EXPECT_EQ(e.volume, 0.0f) << e.clip;
    // isSound belongs to the mute calls alone, so a listener volume of zero does not change it.
    EXPECT_TRUE(sm->isSound);
    rig.audio.set_listener_volume(1.0f);
    // The voices already running become audible again when the volume returns, without a new play.
    for (const AudioEvent& e : rig.device.playing()) EXPECT_GT(e.volume, 0.0f) << e.clip;
}

TEST_F(Sound, MuteSilencesTheMainSourceUntilUnmute) {
    SoundManager* sm = make(R"("Sounds/music")", "");
    rig.step();
    sm->PlayMuteSound();
    EXPECT_FALSE(sm->isSound);
    // at(0) throws if the music is not playing, so this line also shows that muting leaves it
    // running.
    EXPECT_EQ(playing_clip(rig.device, "Sounds/music").at(0).volume, 0.0f);
    sm->PlayButtonClickSound();
    // The click was started after the mute and is silent all the same, so the mute covers new
    // one-shots too.
    EXPECT_EQ(playing_clip(rig.device, "Sounds/click").at(0).volume, 0.0f);
    sm->PlayUnMuteSound();
    EXPECT_TRUE(sm->isSound);
    EXPECT_GT(playing_clip(rig.device, "Sounds/music").at(0).volume, 0.0f);
}

TEST_F(Sound, CreamApplyRestartsTheLoopFromItsBeginningAndStopEndsIt) {
    SoundManager* sm = make(R"("Sounds/music")", R"(, "creamApplySound": "Sounds/play")");
    rig.step();
    sm->PlayCreamApplySound();
    // Time has to pass between the two starts, or their time stamps would be equal and the check
    // below could not tell them apart.
    rig.run_for(0.1);
    sm->PlayCreamApplySound();
    std::vector<AudioEvent> loops = playing_clip(rig.device, "Sounds/play");
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0].loop);
    EXPECT_EQ(loops[0].time, rig.device.time());  // the second start, not the first
    int stops = 0;
    for (const AudioEvent& e : rig.device.events()) stops += e.kind == AudioEvent::Kind::Stop && e.clip == "Sounds/play";
    // The one stop is the first loop being cut by the second call; with no stop there would be two
    // loops over each other.
    EXPECT_EQ(stops, 1);
    sm->StopInGameLoop();
    EXPECT_TRUE(playing_clip(rig.device, "Sounds/play").empty());
    // Stopping the loop leaves the music alone, since the two use separate sources.
    EXPECT_EQ(playing_clip(rig.device, "Sounds/music").size(), 1u);
}

TEST_F(Sound, TheMusicIsDecodedAtCreationBeforeItsFirstPlay) {
    SoundManager* sm = make(R"("Sounds/music")", R"(, "isMultipleSounds": true, "menuBGSound": "Sounds/music")");
    ASSERT_NE(sm, nullptr);
    // No step has run yet, so the clip was prepared while the object was being created; the play
    // follows only in the first step.
    ASSERT_FALSE(rig.device.prepared().empty());
    EXPECT_EQ(rig.device.prepared().front().first, "Sounds/music");
    EXPECT_TRUE(rig.device.plays().empty());
    rig.step();
    EXPECT_EQ(rig.device.plays().size(), 1u);
}

}  // namespace
}  // namespace chromble::test
