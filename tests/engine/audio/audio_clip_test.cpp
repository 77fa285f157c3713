/*
 * Checks that audio clips are built from WAV and Ogg Vorbis bytes with the right format and
 * length, and that damaged input gives no clip and one exact warning. Most inputs start as a small
 * valid WAV made in memory, which a case then patches at fixed header offsets, cuts or reorders
 * before handing it to AudioClip::from_bytes; the Ogg cases start from a fixture on disk. Two
 * parameterized suites run the good and the bad tables. Separate tests cover the choice between
 * decoding whole and streaming, clip ids, and loading by path through AssetLoader.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "engine/audio/audio_loaders.h"
#include "engine/core/log.h"
#include "engine/io/asset_loader.h"
#include "tests/scratch_folder.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty vector, not an error, so a missing fixture shows up
// as a failure in the test that uses it.
Bytes read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Without CHROMBLE_SOURCE_DIR the path is relative to the working directory, so the tests must
// then run from the source root.
std::filesystem::path fixture(const char* name) {
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "tests/engine/audio/fixtures" / name;
}

// WAV fields are little-endian: 0x1234 is stored as 34 12. Nothing checks the range, so the caller
// must make sure that at + 1 lies inside b.
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 16-bit mono WAV of `frames` frames at 8000 Hz; the header is 44 bytes, fmt at 12, data at 36.
Bytes wav(std::size_t frames = 800, int channels = 1, int rate = 8000) {
    // Samples are counted over all channels: 4410 stereo frames need 8820 values. The default 800
    // mono frames make 1600 bytes of data.
    std::vector<std::int16_t> samples(frames * channels, 1000);
    return encode_wav_pcm16(samples, channels, rate);
}

// Rewrites the fmt chunk's encoding and sample size (keeping the block alignment consistent).
Bytes with_format(std::uint16_t tag, std::uint16_t bits, Bytes b = wav()) {
    put16(b, 20, tag);
    put16(b, 34, bits);
    // Right for mono only, where a block is one sample. 4 bits give 0 and 12 bits give 1, yet
    // those cases expect the encoding to be named as the reason, not the alignment. The byte rate
    // at 28 keeps its 16-bit value.
    put16(b, 32, static_cast<std::uint16_t>(bits / 8));
    return b;
}

struct GoodWav {
    const char* name;
    std::function<Bytes()> make;
    // A function, so the bytes are built when the test runs, not while the table is registered.
    int channels;
    int rate;
    double length;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodWav.
void PrintTo(const GoodWav& c, std::ostream* os) { *os << c.name; }

class GoodWavFile : public ::testing::TestWithParam<GoodWav> {};

TEST_P(GoodWavFile, ReadsFormatAndLength) {
    const GoodWav& c = GetParam();
    log::Capture capture;
    AssetPtr<AudioClip> clip = AudioClip::from_bytes(c.make(), c.name);
    ASSERT_TRUE(clip) << (capture.entries().empty() ? "" : capture.entries()[0].message);
    EXPECT_EQ(clip->encoding(), AudioClip::Encoding::Wav);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sample_rate(), c.rate);
    EXPECT_NEAR(clip->length(), c.length, 1e-9);
    // A good file must load without a log entry of any level, not just without warnings.
    EXPECT_TRUE(capture.entries().empty());
}

// The expected length is frames divided by rate, such as 4410 / 44100 = 0.1 s. The case names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    AudioClip, GoodWavFile,
    ::testing::Values(
        GoodWav{"pcm16_mono", [] { return wav(800); }, 1, 8000, 0.1},
        GoodWav{"pcm16_stereo", [] { return wav(4410, 2, 44100); }, 2, 44100, 0.1},
        // 1600 bytes of data hold 1600 8-bit frames, 400 float frames.
        GoodWav{"pcm8", [] { return with_format(1, 8); }, 1, 8000, 0.2},
        GoodWav{"float32", [] { return with_format(3, 32); }, 1, 8000, 0.05},
        GoodWav{"odd_chunk_before_fmt_is_skipped",
                [] {
                    Bytes b = wav(800);
                    Bytes extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // padded
                    // The chunk goes right after the 12-byte RIFF header and moves fmt from 12 to
                    // 24. Its size says 3, but chunks start at even offsets; a reader that forgot
                    // the pad byte would look for fmt at 23. The RIFF size at offset 4 is not
                    // raised to match.
                    b.insert(b.begin() + 12, extra.begin(), extra.end());
                    return b;
                },
                1, 8000, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    std::function<Bytes()> make;
    // The text expected after the "AUDIO: Sounds/x: " prefix.
    const char* reason;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadAudioFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadAudioFile, LoadsNothingAndSaysWhy) {
    const BadFile& c = GetParam();
    log::Capture capture;
    EXPECT_FALSE(AudioClip::from_bytes(c.make(), "Sounds/x"));
    // Comparing the whole list also fails the test when a second warning is logged.
    EXPECT_EQ(capture.messages(log::Level::Warning), (std::vector<std::string>{std::string("AUDIO: Sounds/x: ") + c.reason}));
}

// Reads the fixture anew on each call, so a case may damage its copy freely.
Bytes ogg() { return read_file(fixture("tone.ogg")); }

// Each case breaks one thing, and the reason shows which check caught it. In fmt_size_past_end the
// chunk's content starts at 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, so a bounds check on
// such a sum would let it pass. The damaged Ogg is changed only from byte 28 on: its OggS
// signature survives, so it is refused as Ogg and not as an unknown file.
INSTANTIATE_TEST_SUITE_P(
    AudioClip, BadAudioFile,
    ::testing::Values(
        BadFile{"empty", [] { return Bytes{}; }, "empty file"},
        BadFile{"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o'}; }, "not a WAV or Ogg Vorbis file"},
        BadFile{"riff_not_wave", [] { Bytes b = wav(); std::memcpy(&b[8], "AVI ", 4); return b; },
                "not a RIFF WAVE file"},
        BadFile{"header_only", [] { Bytes b = wav(); b.resize(12); return b; }, "no fmt chunk"},
        BadFile{"no_data_chunk", [] { Bytes b = wav(); b.resize(36); return b; }, "no data chunk"},
        BadFile{"data_truncated", [] { Bytes b = wav(); b.resize(b.size() - 10); return b; }, "truncated"},
        BadFile{"fmt_size_past_end", [] { Bytes b = wav(); put32(b, 16, 0xFFFFFFF0u); return b; }, "truncated"},
        BadFile{"data_before_fmt",
                [] {
                    Bytes b = wav(2);
                    // With 2 frames the file has 48 bytes: fmt takes 12 to 35 and data 36 to 47.
                    // Swapping them keeps the total, so only the order is wrong.
                    Bytes fmt(b.begin() + 12, b.begin() + 36), data(b.begin() + 36, b.end());
                    Bytes out(b.begin(), b.begin() + 12);
                    out.insert(out.end(), data.begin(), data.end());
                    out.insert(out.end(), fmt.begin(), fmt.end());
                    return out;
                },
                "data chunk before fmt chunk"},
        BadFile{"adpcm", [] { return with_format(2, 4); }, "unsupported encoding (only PCM and float)"},
        BadFile{"pcm12", [] { return with_format(1, 12); }, "unsupported encoding (only PCM and float)"},
        BadFile{"no_channels", [] { Bytes b = wav(); put16(b, 22, 0); return b; }, "bad channel count"},
        BadFile{"silly_rate", [] { Bytes b = wav(); put32(b, 24, 7); return b; }, "bad sample rate"},
        BadFile{"bad_block_align", [] { Bytes b = wav(); put16(b, 32, 7); return b; }, "bad block alignment"},
        BadFile{"no_samples", [] { return wav(0); }, "no samples"},
        BadFile{"ogg_cut_in_headers", [] { Bytes b = ogg(); b.resize(60); return b; }, "not an Ogg Vorbis file"},
        BadFile{"ogg_header_damaged", [] { Bytes b = ogg(); for (int i = 28; i < 40; ++i) b[i] ^= 0x5A; return b; },
                "not an Ogg Vorbis file"},
        BadFile{"ogg_signature_only", [] { return Bytes{'O', 'g', 'g', 'S', 0, 0}; }, "not an Ogg Vorbis file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, ReadsOggVorbis) {
    AssetPtr<AudioClip> clip = AudioClip::from_bytes(ogg(), "tone");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->encoding(), AudioClip::Encoding::Ogg);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sample_rate(), 22050);
    // Looser than for WAV: 0.25 s at 22050 Hz is 5512.5 frames, which no whole number of frames
    // can match exactly.
    EXPECT_NEAR(clip->length(), 0.25, 1e-3);
    // The clip keeps as many bytes as the compressed file has, not the decoded samples.
    EXPECT_EQ(clip->bytes().size(), ogg().size());
}

TEST(AudioClip, ShortClipsAreDecodedWholeAndLongOrLargeOnesStreamed) {
    struct Case {
        const char* name;
        AudioFormat format;
        bool streams;
    } cases[] = {
        {"a click", {1, 44100, 2205}, false},
        {"ten seconds of stereo", {2, 44100, 441000}, false},
        {"music of eighteen seconds", {2, 44100, 18 * 44100}, true},
        // Short, but 8 channels at 384 kHz: 10 s would decode to about 140 MB.
        {"short but huge once decoded", {8, 384000, 9 * 384000}, true},
        // Short and slow: converting 1 kHz to 44.1 kHz multiplies it 44 times.
        {"a second at 1 kHz", {1, 1000, 1000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clip gets no bytes, so the choice has to follow from the format alone: channels,
        // rate and frames. The 10 s case must not stream, while the mixer test counts on 12 s
        // doing so.
        AudioClip clip(AudioClip::Encoding::Wav, c.format, {});
        EXPECT_EQ(clip.streams(), c.streams);
        if (!c.streams) {
            EXPECT_LE(clip.decoded_bytes(), AudioClip::max_decoded_bytes);
        }
    }
}

// The samples are identical, so an id derived from the content would fail here.
TEST(AudioClip, EveryClipHasItsOwnId) {
    auto a = AudioClip::from_bytes(wav(), "a");
    auto b = AudioClip::from_bytes(wav(), "b");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
}

TEST(AudioClip, AssetLoaderFindsOggAndWavByPathWithoutExtension) {
    auto root = chromble::test::fresh_test_folder("audio");
    std::filesystem::create_directories(root / "Sounds");
    std::filesystem::copy_file(fixture("tone.ogg"), root / "Sounds/music.ogg");
    Bytes click = wav(80);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loader reads it.
    std::ofstream(root / "Sounds/click.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(click.data()), static_cast<std::streamsize>(click.size()));
    // RIFF and WAVE stand where they should, but the 4 bytes after them are too few for a chunk
    // header.
    std::ofstream(root / "Sounds/broken.wav") << "RIFF....WAVEjunk";

    AssetLoader loader(root);
    register_audio_loaders(loader);
    auto music = loader.load<AudioClip>("Sounds/music");
    auto c = loader.load<AudioClip>("Sounds/click");
    ASSERT_TRUE(music && c);
    EXPECT_EQ(music->encoding(), AudioClip::Encoding::Ogg);
    EXPECT_EQ(c->asset_path(), "Sounds/click");
    EXPECT_NEAR(c->length(), 0.01, 1e-9);
    {
        // Opened only for this load, so warnings from the earlier ones cannot satisfy the check.
        log::Capture capture;
        EXPECT_FALSE(loader.load<AudioClip>("Sounds/broken"));
        EXPECT_FALSE(capture.messages(log::Level::Warning).empty());
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
