#pragma once
// The parts of the WAV (RIFF/WAVE) format the engine reads and writes: the header facts of a
// clip, and a PCM16 writer for generated sounds and tests.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioFormat {
    int channels = 0;
    int sample_rate = 0;        // frames per second
    std::int64_t frame_count = 0;
    double length_seconds() const {
        return sample_rate > 0 ? static_cast<double>(frame_count) / sample_rate : 0.0;
    }
};

struct AudioFormatResult {
    AudioFormat format;
    std::string error;  // empty on success, else the reason ("no data chunk", "truncated")
    bool ok() const { return error.empty(); }
};

// Reads the format of a WAV file's bytes: uncompressed PCM of 8, 16, 24 or 32 bits, or 32- or
// 64-bit float, plain or in the extensible layout; 1 to 8 channels. A file that is not RIFF
// WAVE, lacks or misorders its fmt and data chunks, uses another encoding, or whose chunks run
// past the end of the bytes gives an error.
AudioFormatResult read_wav_format(std::span<const std::uint8_t> bytes);

// A WAV file holding interleaved 16-bit samples (samples.size() must be a multiple of
// channels; a trailing partial frame is dropped).
std::vector<std::uint8_t> encode_wav_pcm16(std::span<const std::int16_t> samples, int channels,
                                           int sample_rate);

}  // namespace engine
