/*
 * Turns WAV or Ogg Vorbis data into clips that stay encoded, after checking size, signature,
 * header and length in that order. load_file vets and reads a file, then hands its bytes to
 * from_bytes, which does the content checks. Failures are logged and come back as null; the
 * constructor itself checks nothing.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/ogg_format.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Atomic, so clips made on different threads still get distinct ids.
std::atomic<std::uint64_t> next_clip_id{1};
}  // namespace

AudioClip::AudioClip(Encoding encoding, AudioFormat format, std::vector<std::uint8_t> bytes)
    : encoding_(encoding), format_(format), bytes_(std::move(bytes)), id_(next_clip_id++) {}

// Adds the decoded samples and the converted copy. One second of mono at 22050 Hz is 22050 * 4 =
// 88200 bytes plus 44100 * 4 = 176400, together 264600. A rate or frame count of zero or less
// gives 0, which also avoids dividing by zero.
std::uint64_t AudioClip::decoded_bytes(const AudioFormat& f) {
    if (f.sample_rate <= 0 || f.frame_count <= 0) return 0;
    const auto frames = static_cast<std::uint64_t>(f.frame_count);
    const auto device_frames = static_cast<std::uint64_t>(
        std::ceil(static_cast<double>(frames) * device_rate / static_cast<double>(f.sample_rate)));
    return frames * static_cast<std::uint64_t>(f.channels) * 4u + device_frames * device_frame_bytes;
}

AssetPtr<AudioClip> AudioClip::from_bytes(std::vector<std::uint8_t> bytes, std::string_view name) {
    auto refuse = [&](std::string_view why) -> AssetPtr<AudioClip> {
        log::warning("AUDIO: ", name, ": ", why);
        return nullptr;
    };
    if (bytes.empty()) return refuse("empty file");
    if (bytes.size() > max_file_bytes) return refuse("file too large");

    // The size test comes first so that memcmp cannot read past a shorter buffer.
    const bool is_wav = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    const bool is_ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (!is_wav && !is_ogg) return refuse("not a WAV or Ogg Vorbis file");

    AudioFormatResult format = is_wav ? read_wav_format(bytes) : read_ogg_format(bytes);
    if (!format.ok()) return refuse(format.error);
    if (format.format.length_seconds() > max_seconds)
        return refuse(log::concat("too long (", std::llround(format.format.length_seconds()),
                                  " s; at most ", static_cast<int>(max_seconds), " s)"));
    return std::make_shared<AudioClip>(is_wav ? Encoding::Wav : Encoding::Ogg, format.format,
                                       std::move(bytes));
}

AssetPtr<AudioClip> AudioClip::load_file(const std::filesystem::path& path) {
    // The error_code overloads report failure without throwing; a path that cannot be examined
    // counts as no regular file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        log::warning("AUDIO: ", path.string(), ": no such file");
        return nullptr;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        log::warning("AUDIO: ", path.string(), ": cannot read the file");
        return nullptr;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > max_file_bytes) {
        log::warning("AUDIO: ", path.string(), ": file too large");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that ends short sets the stream's fail state and is refused. An empty file passes
    // here and is turned down by from_bytes.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        log::warning("AUDIO: ", path.string(), ": cannot read the file");
        return nullptr;
    }
    return from_bytes(std::move(bytes), path.string());
}

}  // namespace engine
