#pragma once
// Pictures into canvas bytes. A texel's channels are read as floats in 0..1 and each becomes
// trunc(c * 255), never rounded, so 0.999 gives 254 and 0.5 gives 127.

#include <cstdint>
#include <vector>

#include "canvas/pixel_view.h"
#include "engine/math/color.h"
#include "engine/render/texture2d.h"

namespace chromble {

// The canvas byte of one texel channel.
constexpr std::uint8_t texel_byte(float channel) { return engine::truncate_to_byte(channel); }

// Reads texels (x, y) for y = 0..height-1, x = 0..width-1 of `picture`, bottom row first, into
// `out` as converted R, G, B, A bytes from index 0. Texels beyond the picture follow its wrap
// mode. `out` must hold width * height * 4 bytes; nothing is written otherwise.
void read_texels(const engine::Texture2D& picture, int width, int height, std::vector<std::uint8_t>& out);

// The picture's texels as R, G, B, A bytes, row 0 first: its own bytes when it is RGBA32,
// otherwise a converted copy kept in `scratch`.
canvas::ConstPixelView rgba_view(const engine::Texture2D& picture, std::vector<std::uint8_t>& scratch);

}  // namespace chromble
