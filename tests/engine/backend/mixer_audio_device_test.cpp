// SDL2_mixer as the audio device. CTest runs it with SDL's dummy sound driver, which mixes in
// real time without a sound card; where no device opens at all the tests are skipped.

#include "engine/backend/sdl/mixer_audio_device.h"
#include "engine/backend/sdl/opening_audio_device.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "tests/scratch_folder.h"

namespace engine {
namespace {

AssetPtr<AudioClip> wav_clip(double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050), 1000);
    auto c = AudioClip::from_bytes(encode_wav_pcm16(samples, 1, 22050), "wav");
    c->set_asset_path("Sounds/beep");
    return c;
}

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        log::Capture quiet;
        device = MixerAudioDevice::open();
        if (!device) GTEST_SKIP() << "no sound device";
    }
    std::unique_ptr<MixerAudioDevice> device;
};

TEST_F(Mixer, PlaysStopsAndLetsFinishedVoicesGo) {
    auto loop = wav_clip(0.05);
    auto once = wav_clip(0.05);
    AudioDevice::Voice a = device->play(loop, true, 1.0f);
    AudioDevice::Voice b = device->play(once, false, 0.5f);
    ASSERT_NE(a, AudioDevice::no_voice);
    ASSERT_NE(b, AudioDevice::no_voice);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->is_playing(a));
    EXPECT_TRUE(device->is_playing(b));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    device->advance(0.3);
    EXPECT_TRUE(device->is_playing(a));   // loops
    EXPECT_FALSE(device->is_playing(b));  // 50 ms long
    device->stop(a);
    EXPECT_FALSE(device->is_playing(a));
    device->stop(a);  // twice: ignored
}

TEST_F(Mixer, LongClipsStreamOneAtATimeBesideTheDecodedOnes) {
    auto music = wav_clip(12.0);
    auto other = wav_clip(12.0);
    auto click = wav_clip(0.05);
    ASSERT_TRUE(music->streams());
    ASSERT_FALSE(click->streams());
    log::Capture log;
    device->prepare(music);
    AudioDevice::Voice m = device->play(music, true, 0.8f);
    AudioDevice::Voice c = device->play(click, false, 1.0f);
    ASSERT_NE(m, AudioDevice::no_voice);
    ASSERT_NE(c, AudioDevice::no_voice);
    EXPECT_TRUE(device->is_playing(m));
    EXPECT_TRUE(device->is_playing(c));
    device->set_gain(m, 0.2f);
    device->set_master_volume(0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    device->advance(0.2);
    EXPECT_TRUE(device->is_playing(m));
    // The one stream goes to the newer clip.
    AudioDevice::Voice o = device->play(other, false, 1.0f);
    ASSERT_NE(o, AudioDevice::no_voice);
    EXPECT_FALSE(device->is_playing(m));
    EXPECT_TRUE(device->is_playing(o));
    device->stop(m);  // stale: leaves the newer one alone
    EXPECT_TRUE(device->is_playing(o));
    device->stop(o);
    EXPECT_FALSE(device->is_playing(o));
    music.reset();
    other.reset();
    device->advance(0.0);  // the streams' clips are gone: their streams are freed
    EXPECT_TRUE(log.messages(log::Level::Warning).empty());
}

TEST_F(Mixer, OggFixturePlaysAndManyOverlappingOneShotsAllGetAVoice) {
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    auto ogg = AudioClip::load_file(std::filesystem::path(root ? root : ".") / "tests/engine/audio/fixtures/tone.ogg");
    ASSERT_TRUE(ogg);
    std::vector<AudioDevice::Voice> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(device->play(ogg, false, 1.0f));
    for (AudioDevice::Voice v : voices) {
        EXPECT_NE(v, AudioDevice::no_voice);
        EXPECT_TRUE(device->is_playing(v));
    }
    device->set_master_volume(0.0f);
    EXPECT_EQ(device->master_volume(), 0.0f);
    device->set_master_volume(2.0f);
    EXPECT_EQ(device->master_volume(), 1.0f);
}

TEST_F(Mixer, ReleasedClipsAreFreedAndAStaleVoiceNeverControlsANewOne) {
    AudioDevice::Voice old_voice;
    {
        auto short_clip = wav_clip(0.02);
        old_voice = device->play(short_clip, false, 1.0f);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    device->advance(0.15);  // the clip is gone and done: its chunk is freed
    EXPECT_FALSE(device->is_playing(old_voice));
    auto music = wav_clip(5);
    AudioDevice::Voice v = device->play(music, true, 1.0f);  // may reuse the same channel
    device->stop(old_voice);
    device->set_gain(old_voice, 0.0f);
    EXPECT_TRUE(device->is_playing(v));
    EXPECT_EQ(device->play(nullptr, false, 1.0f), AudioDevice::no_voice);
}

// The device opens on a helper thread while the first frames are made: what was asked for
// meanwhile is not lost. Music started before the device opened plays on it afterwards, a
// voice stopped meanwhile does not, and the ids stay the same across the hand-over.
TEST(OpeningAudio, VoicesStartedBeforeTheDeviceOpensPlayOnIt) {
    log::Capture quiet;
    OpeningAudioDevice device;
    auto music = wav_clip(0.05);
    auto tap = wav_clip(0.05);
    device.prepare(music);
    device.set_master_volume(0.5f);
    const AudioDevice::Voice m = device.play(music, true, 0.8f);
    const AudioDevice::Voice t = device.play(tap, true, 1.0f);
    ASSERT_NE(m, AudioDevice::no_voice);
    ASSERT_NE(t, AudioDevice::no_voice);
    device.stop(t);
    device.wait_until_settled();
    EXPECT_TRUE(device.settled());
    EXPECT_FLOAT_EQ(device.master_volume(), 0.5f);
    EXPECT_TRUE(device.is_playing(m));  // on the mixer now, or on the recorder without a device
    EXPECT_FALSE(device.is_playing(t));
    const AudioDevice::Voice later = device.play(tap, false, 1.0f);
    EXPECT_NE(later, m);
    EXPECT_TRUE(device.is_playing(later));
    device.stop(m);
    EXPECT_FALSE(device.is_playing(m));
}

// The window starts the opening after its first frame: until then nothing opens, voices
// wait on the recording device, and a device never started goes without any wait.
TEST(OpeningAudio, OpensOnlyOnceStarted) {
    log::Capture quiet;
    { OpeningAudioDevice never(false); }
    OpeningAudioDevice device(false);
    auto music = wav_clip(0.05);
    const AudioDevice::Voice m = device.play(music, true, 1.0f);
    ASSERT_NE(m, AudioDevice::no_voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(device.settled());
    device.start();
    device.start();  // once
    device.wait_until_settled();
    EXPECT_TRUE(device.settled());
    EXPECT_TRUE(device.is_playing(m));
}

// Made and dropped at once, as a run of one frame does: the helper is waited for, not cut off.
TEST(OpeningAudio, DroppedWhileStillOpening) {
    log::Capture quiet;
    for (int i = 0; i < 3; ++i) {
        OpeningAudioDevice device;
        device.play(wav_clip(0.05), true, 1.0f);
    }
}

// Looking for a device through ALSA on a machine without a sound card: ALSA's own complaints
// (a dozen "ALSA lib ..." lines) stay off the console, and the reason comes back for the one
// warning the backend writes.
TEST(MixerSearch, ASoundLibrarySearchThatFailsStaysOffTheConsole) {
    const std::filesystem::path file =
        chromble::test::fresh_test_folder("mixer") / "stderr";
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(out, 0);
    ::dup2(out, 2);
    std::string why;
    std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::open(&why);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(out);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    if (device) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
}

}  // namespace
}  // namespace engine
