#pragma once
// The header facts of an Ogg Vorbis file, read with libvorbisfile.

#include <cstdint>
#include <span>

#include "engine/audio/wav_format.h"

namespace engine {

// Opens Ogg Vorbis bytes and reads channels, sample rate and length. Bytes that are not Ogg
// Vorbis, or whose headers are damaged, give an error.
AudioFormatResult read_ogg_format(std::span<const std::uint8_t> bytes);

}  // namespace engine
