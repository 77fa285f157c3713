/*
 * Drives AudioSource components in a real World against a recording device, so what would be heard
 * can be compared exactly without sound or real time. Calls on a source go through the world's
 * Audio service to the device, which logs events and lists the voices still playing. Time moves
 * only when a test steps a frame, which makes clip ends and volume updates predictable. Volumes
 * are checked as heard, after source volume, one-shot scale, mute and listener volume have been
 * combined.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/silent_clip.h"

#include "engine/audio/audio.h"
#include "engine/backend/headless/recording_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using Kind = AudioEvent::Kind;

// Inside namespace engine, testing:: names engine::testing and not GoogleTest's namespace. The
// clip has 1000 samples per second, so lengths are cut to whole milliseconds.
AssetPtr<AudioClip> clip(const char* path, double seconds) { return testing::silent_clip(path, seconds); }

// A world with the headless device behind its Audio service, stepped like the runner does.
struct AudioWorld {
    RecordingAudioDevice device;
    Audio audio{&device};
    World world;
    AudioWorld() { world.set_service<Audio>(&audio); }
    void frame(double dt = 0.1) {
        // The world goes first, so field changes reach the device at the old time, before voices
        // age by dt.
        world.step(dt);
        device.advance(dt);
    }
    AudioSource& source(const char* name = "Sound") { return world.create_object(name).add_component<AudioSource>(); }
};

// Leaves out voice ids and times, so tests can list expected sounds without knowing either.
struct Heard {
    std::string clip;
    bool loop;
    float volume;
    bool operator==(const Heard&) const = default;
};
std::vector<Heard> heard(const RecordingAudioDevice& d) {
    std::vector<Heard> out;
    for (const AudioEvent& e : d.playing()) out.push_back({e.clip, e.loop, e.volume});
    return out;
}

TEST(AudioSource, OneShotsOverlapTheMusicAndStopSilencesAll) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.clip = clip("Sounds/music", 30);
    s.loop = true;
    s.volume = 0.5f;
    auto click = clip("Sounds/click", 0.25);
    s.play();
    w.frame();
    s.play_one_shot(click);
    s.play_one_shot(click, 0.5f);
    // One-shots multiply their own scale by the source volume: 1 x 0.5 and 0.5 x 0.5 = 0.25. They
    // started at 0.1 s and end at 0.35 s, so the three frames below, up to 0.4 s, outlast them.
    EXPECT_EQ(heard(w.device), (std::vector<Heard>{{"Sounds/music", true, 0.5f},
                                                   {"Sounds/click", false, 0.5f},
                                                   {"Sounds/click", false, 0.25f}}));
    EXPECT_TRUE(s.is_playing());
    for (int i = 0; i < 3; ++i) w.frame();  // the clicks run out, the music goes on
    EXPECT_EQ(heard(w.device), (std::vector<Heard>{{"Sounds/music", true, 0.5f}}));
    EXPECT_TRUE(s.is_playing());

    s.play_one_shot(click);
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(w.device.playing().empty());
    const std::vector<AudioEvent>& ev = w.device.events();
    ASSERT_GE(ev.size(), 2u);
    // Two voices were live, the music and the new click, so stop() has to leave two Stop events at
    // the end.
    EXPECT_EQ(ev[ev.size() - 2].kind, Kind::Stop);
    EXPECT_EQ(ev.back().kind, Kind::Stop);
}

TEST(AudioSource, PlayRestartsTheClipAndAClipWithoutLoopEnds) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.clip = clip("Sounds/jingle", 0.25);
    s.play();
    w.frame();
    s.play();  // from the beginning again: the first voice stops
    ASSERT_EQ(w.device.plays().size(), 2u);
    // The old voice stops before the new one starts: the events run Play, Stop, Play.
    EXPECT_EQ(w.device.events()[1].kind, Kind::Stop);
    EXPECT_EQ(w.device.plays()[1].time, 0.1);
    w.frame();
    w.frame();
    // The clock is at 0.3 s. The first voice would have ended at 0.25 s, so this can only be the
    // restarted one, which lasts until 0.35 s.
    EXPECT_TRUE(s.is_playing());
    w.frame();  // 0.1 + 0.25 < 0.4
    EXPECT_FALSE(s.is_playing());
}

TEST(AudioSource, MuteSilencesWithoutStoppingAndAppliesToOneShots) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.clip = clip("m", 30);
    s.loop = true;
    s.play();
    s.play_one_shot(clip("c", 5));
    s.set_mute(true);
    // set_mute() takes effect without a frame in between. Both voices stay in the list at volume
    // 0, so they keep their position.
    EXPECT_EQ(heard(w.device), (std::vector<Heard>{{"m", true, 0.0f}, {"c", false, 0.0f}}));
    EXPECT_TRUE(s.is_playing());
    s.play_one_shot(clip("d", 5));  // started while muted: silent too
    EXPECT_EQ(w.device.plays().back().volume, 0.0f);

    s.mute = false;  // a plain field write is picked up on the next frame
    s.volume = 0.8f;
    w.frame();
    // Voices follow the source's current volume, including the one-shot that was started while
    // muted.
    EXPECT_EQ(heard(w.device), (std::vector<Heard>{{"m", true, 0.8f}, {"c", false, 0.8f}, {"d", false, 0.8f}}));
}

TEST(AudioSource, ListenerVolumeScalesEverythingAndZeroMutesTheApp) {
    AudioWorld w;
    AudioSource& music = w.source("Music");
    music.clip = clip("m", 30);
    music.loop = true;
    music.volume = 0.5f;
    music.play();
    // Applies at once to voices already playing. The source keeps its own 0.5, which is why full
    // listener volume brings back 0.5 below and not 1.
    w.audio.set_listener_volume(0.0f);
    w.source("Button").play_one_shot(clip("click", 1));
    EXPECT_EQ(heard(w.device), (std::vector<Heard>{{"m", true, 0.0f}, {"click", false, 0.0f}}));
    EXPECT_TRUE(music.is_playing());
    w.audio.set_listener_volume(1.0f);
    EXPECT_EQ(heard(w.device), (std::vector<Heard>{{"m", true, 0.5f}, {"click", false, 1.0f}}));
    // Out of range is clamped to 1.
    w.audio.set_listener_volume(7.0f);
    EXPECT_EQ(w.audio.listener_volume(), 1.0f);
}

TEST(AudioSource, InactiveSourcePlaysNothingAndDisablingStopsIt) {
    AudioWorld w;
    Object& o = w.world.create_object("Sound");
    AudioSource& s = o.add_component<AudioSource>();
    s.clip = clip("m", 30);
    s.loop = true;
    s.play();
    EXPECT_TRUE(s.is_playing());
    o.set_active(false);
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(w.device.playing().empty());
    {
        log::Capture capture;
        s.play();
        s.play_one_shot(clip("c", 1));
        // Both calls are refused, yet just one warning is expected.
        EXPECT_EQ(capture.messages(log::Level::Warning),
                  (std::vector<std::string>{"AUDIO: cannot play a disabled audio source on \"Sound\""}));
    }
    EXPECT_TRUE(w.device.playing().empty());
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabledAndNothingWithoutClipOrDevice) {
    AudioWorld w;
    Object& o = w.world.create_object("Auto");
    // Inactive first, so that clip and play_on_awake are set before activation triggers the start.
    o.set_active(false);
    AudioSource& s = o.add_component<AudioSource>();
    s.clip = clip("m", 30);
    s.play_on_awake = true;
    EXPECT_TRUE(w.device.plays().empty());
    o.set_active(true);
    EXPECT_TRUE(s.is_playing());

    AudioSource& empty = w.source("Empty");
    empty.play();
    empty.play_one_shot(nullptr);
    EXPECT_FALSE(empty.is_playing());

    World bare;  // no Audio service: silence, no crash
    AudioSource& lonely = bare.create_object("Lonely").add_component<AudioSource>();
    lonely.clip = clip("m", 1);
    lonely.play();
    EXPECT_FALSE(lonely.is_playing());
    // The one play is Auto's; the calls on Empty left no record.
    EXPECT_EQ(w.device.plays().size(), 1u);
}

TEST(AudioSource, DescribedForScenesAndButtons) {
    AudioWorld w;
    AudioSource& s = w.source();
    s.clip = clip("m", 30);
    // Methods and fields are reached by their described names, which can differ from C++:
    // play_on_awake is "playOnAwake".
    EXPECT_TRUE(s.call("Play"));
    EXPECT_TRUE(s.is_playing());
    EXPECT_TRUE(s.call("Stop"));
    EXPECT_FALSE(s.is_playing());
    const ClassInfo& info = class_info<AudioSource>();
    for (const char* f : {"clip", "loop", "mute", "volume", "playOnAwake"}) EXPECT_TRUE(info.field(f)) << f;
}

}  // namespace
}  // namespace engine
