#pragma once
// Frames are RGBA bytes; X11 windows and most compositors take BGRA (SDL's ARGB8888). The
// present copies each changed row across swapping red and blue, at the speed of a copy.

#include <cstddef>
#include <cstdint>

namespace engine {

// Writes `pixels` pixels of `from` (R, G, B, A bytes) to `to` as B, G, R, A. The two must not
// overlap.
void copy_swapping_red_blue(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);

}  // namespace engine
