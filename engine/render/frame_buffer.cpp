/*
 * Copies a frame out as packed RGBA row by row, since viewed memory may have padded or top-down
 * rows or BGRA order.
 */
#include "engine/render/frame_buffer.h"

#include "engine/render/red_blue_swap.h"

namespace engine {

void FrameBuffer::copy_rgba(std::uint8_t* out) const {
    const std::size_t bytes = stride();
    for (int y = 0; y < height_; ++y, out += bytes) {
        if (order_ == PixelOrder::RGBA) std::memcpy(out, row(y), bytes);
        else copy_swapping_red_blue(row(y), out, static_cast<std::size_t>(width_));
    }
}

}  // namespace engine
