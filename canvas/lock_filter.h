#pragma once
// The lock test of the round stamps: with a lock mask present, a pixel may be painted only
// when the first byte of its 4-byte slot in the mask is 1. An absent mask (null data)
// confines nothing.

#include <cstddef>

#include "canvas/pixel_view.h"
#include "engine/core/log.h"

namespace chromble::canvas {

inline bool lock_allows(ConstPixelView lock, std::size_t byte_index) {
    return lock.data == nullptr || lock.data[byte_index] == 1;
}

// A present lock mask must have the canvas's size; anything else would read past it. Logs
// the error and returns false, so the stamp paints nothing rather than reading garbage.
inline bool lock_fits(ConstPixelView lock, const PixelView& pixels, const char* who) {
    if (lock.data == nullptr || (lock.width == pixels.width && lock.height == pixels.height)) return true;
    engine::log::error("CANVAS: ", who, ": lock mask is ", lock.width, "x", lock.height, " but the canvas is ",
                       pixels.width, "x", pixels.height, "; nothing painted");
    return false;
}

}  // namespace chromble::canvas
