#pragma once
// Frames are RGBA bytes; X11 windows and most compositors take BGRA (SDL's ARGB8888). A frame
// drawn into such a window's own memory has its shaded pixels turned into that order where
// they are written, and a capture of it turns them back, at the speed of a copy.

#include <cstddef>
#include <cstdint>

namespace engine {

// Writes `pixels` pixels of `from` (R, G, B, A bytes) to `to` as B, G, R, A (or the other way
// round: the swap is its own inverse). `to` may be `from` itself; otherwise they must not
// overlap.
void copy_swapping_red_blue(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);

}  // namespace engine
