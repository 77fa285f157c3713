/*
 * Tests the recording device on its own: voices run on a clock that moves only through advance(),
 * and each audible change is logged as an event with its voice, clip, loop flag, heard volume and
 * time. The tests compare the full event list, so an extra record fails as surely as a missing
 * one.
 */
#include "engine/backend/headless/recording_audio_device.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/silent_clip.h"

namespace engine {
namespace {

using Kind = AudioEvent::Kind;

AssetPtr<AudioClip> clip(const char* path, double seconds) { return testing::silent_clip(path, seconds); }

// A quarter is exact in binary, so summed times can be compared with ==.
constexpr double frame = 0.25;

TEST(RecordingAudioDevice, VoiceWithoutLoopEndsAfterItsLengthAndLoopKeepsGoing) {
    RecordingAudioDevice d;
    auto click = clip("Sounds/click", 0.5);
    auto music = clip("Sounds/music", 0.5);
    d.advance(frame);
    auto a = d.play(click, false, 1.0f);
    auto m = d.play(music, true, 0.5f);
    EXPECT_TRUE(d.is_playing(a));
    d.advance(frame);
    EXPECT_TRUE(d.is_playing(a));
    d.advance(frame);
    // Started at 0.25 s and 0.5 s long, the click ends exactly when the clock reaches 0.75 s;
    // reaching the end counts as finished.
    EXPECT_FALSE(d.is_playing(a));
    for (int i = 0; i < 10; ++i) d.advance(frame);
    EXPECT_TRUE(d.is_playing(m));
    // The loop has no End event, although it has run to 3.25 s, many times its length.
    EXPECT_EQ(d.events(), (std::vector<AudioEvent>{
                              {Kind::Play, a, "Sounds/click", false, 1.0f, 0.25},
                              {Kind::Play, m, "Sounds/music", true, 0.5f, 0.25},
                              {Kind::End, a, "Sounds/click", false, 1.0f, 0.75},
                          }));
    EXPECT_EQ(d.playing().size(), 1u);
}

TEST(RecordingAudioDevice, HeardVolumeIsGainTimesMasterAndChangesAreRecorded) {
    RecordingAudioDevice d;
    auto music = clip("m", 10);
    auto v = d.play(music, true, 0.5f);
    d.set_master_volume(0.0f);
    d.set_master_volume(0.0f);  // no change, no record
    d.advance(frame);
    d.set_gain(v, 2.0f);        // clamped to 1; still silent under master 0, so no record
    d.set_master_volume(1.0f);
    d.set_gain(v, 0.25f);
    d.stop(v);
    d.stop(v);                  // already stopped: ignored
    d.set_gain(v, 1.0f);        // ignored
    // Heard volume is gain x master: 0.5 x 1, then 0.5 x 0. The gain set while silent was kept, so
    // master 1 gives 1 x 1 = 1.0 and not 0.5. Stop repeats the last volume, 0.25.
    EXPECT_EQ(d.events(), (std::vector<AudioEvent>{
                              {Kind::Play, v, "m", true, 0.5f, 0.0},
                              {Kind::Volume, v, "m", true, 0.0f, 0.0},
                              {Kind::Volume, v, "m", true, 1.0f, 0.25},
                              {Kind::Volume, v, "m", true, 0.25f, 0.25},
                              {Kind::Stop, v, "m", true, 0.25f, 0.25},
                          }));
    EXPECT_FALSE(d.is_playing(v));
}

TEST(RecordingAudioDevice, PlaysStartedWhileMutedAreRecordedSilentAndVoicesAreDistinct) {
    RecordingAudioDevice d;
    // Clamped to 0, and set before the plays so that they start silent.
    d.set_master_volume(-3.0f);
    EXPECT_EQ(d.master_volume(), 0.0f);
    auto c = clip("c", 1);
    auto v1 = d.play(c, false, 1.0f);
    auto v2 = d.play(c, false, 1.0f);
    EXPECT_NE(v1, v2);
    EXPECT_EQ(d.play(nullptr, false, 1.0f), AudioDevice::no_voice);
    // Silent plays still count, while the null clip gets no voice and no event.
    ASSERT_EQ(d.plays().size(), 2u);
    EXPECT_EQ(d.plays()[0].volume, 0.0f);
    EXPECT_EQ(d.plays()[1].volume, 0.0f);
}

}  // namespace
}  // namespace engine
