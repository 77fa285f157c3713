#pragma once
// A sound: the encoded bytes of a WAV or Ogg Vorbis file plus the facts read from its header.
// The clip stays encoded. The audio device decodes a short clip whole the first time it plays
// it, and streams a long one (music) as it plays, so nothing long is ever decoded at once.
// What a clip may be is checked from its header, before anything is decoded or converted.
//
//   engine::AssetPtr<engine::AudioClip> click = engine::AudioClip::load_file("assets/Sounds/click.ogg");
//   if (click) source->play_one_shot(click);

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/wav_format.h"
#include "engine/core/asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    enum class Encoding { Wav, Ogg };

    // Files larger than this are refused (64 MiB): clips are sound effects and music loops.
    static constexpr std::size_t max_file_bytes = 64u << 20;
    // Clips longer than this are refused (10 minutes: music, not an album).
    static constexpr double max_seconds = 600.0;
    // A clip longer than this, or larger than max_decoded_bytes once decoded, is streamed.
    static constexpr double stream_seconds = 10.0;
    static constexpr std::uint64_t max_decoded_bytes = 16u << 20;
    // The format the device plays; a decoded clip is converted to it.
    static constexpr int device_rate = 44100;
    static constexpr int device_frame_bytes = 4;  // 16-bit stereo

    // A clip from the bytes of a WAV or Ogg Vorbis file (told apart by their signature). name
    // labels the log line. Returns null, with the warning "AUDIO: <name>: <reason>", for
    // empty, oversized, unknown or damaged data, and for a clip over max_seconds.
    static AssetPtr<AudioClip> from_bytes(std::vector<std::uint8_t> bytes, std::string_view name);
    // Reads a file and calls from_bytes; a missing or unreadable file is null with a warning.
    static AssetPtr<AudioClip> load_file(const std::filesystem::path& path);

    Encoding encoding() const { return encoding_; }
    const AudioFormat& format() const { return format_; }
    int channels() const { return format_.channels; }
    int sample_rate() const { return format_.sample_rate; }
    // Length in seconds.
    double length() const { return format_.length_seconds(); }
    // The most memory decoding it whole would take: the samples as decoded (at most 4 bytes
    // each) and the copy converted to the device's format.
    std::uint64_t decoded_bytes() const { return decoded_bytes(format_); }
    static std::uint64_t decoded_bytes(const AudioFormat& format);
    // True when the device must stream it rather than decode it whole.
    bool streams() const { return length() > stream_seconds || decoded_bytes() > max_decoded_bytes; }
    // The file as it was read, for the device to decode.
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // Unique for the life of the process; devices key their decoded copies by it.
    std::uint64_t id() const { return id_; }

    AudioClip(Encoding encoding, AudioFormat format, std::vector<std::uint8_t> bytes);

private:
    Encoding encoding_;
    AudioFormat format_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t id_;
};

}  // namespace engine
