// Sound files: whatever the bytes, a clip is either refused (one log line) or holds what the
// device can play within the limits: 1 to 8 channels, a sane rate, some samples, no longer
// than the longest clip allowed, and small enough once decoded unless it streams.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::Capture quiet;
    std::vector<std::uint8_t> bytes(data, data + size);
    engine::AssetPtr<engine::AudioClip> clip = engine::AudioClip::from_bytes(std::move(bytes), "fuzz");
    if (!clip) {
        if (quiet.messages(engine::log::Level::Warning).size() != 1) std::abort();
        return 0;
    }
    if (clip->channels() < 1 || clip->channels() > 8) std::abort();
    if (clip->sample_rate() < 1000 || clip->sample_rate() > 384000) std::abort();
    if (clip->format().frame_count <= 0) std::abort();
    if (clip->length() > engine::AudioClip::max_seconds) std::abort();
    if (!clip->streams() && clip->decoded_bytes() > engine::AudioClip::max_decoded_bytes) std::abort();
    if (clip->bytes().size() != size) std::abort();
    return 0;
}
