#pragma once
// A silent clip of the given length, made in memory, for tests that only count plays.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_format.h"

namespace engine::testing {

inline AssetPtr<AudioClip> silent_clip(const char* path, double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 1000), 0);
    auto c = AudioClip::from_bytes(encode_wav_pcm16(samples, 1, 1000), path);
    c->set_asset_path(path);
    return c;
}

}  // namespace engine::testing
