#pragma once
// The additive circle brush's per-channel lookup: for a paint colour and strength, the byte
// each of the 256 possible channel values becomes. Built once per colour/strength, so a stamp
// pays one table read per channel instead of float work per pixel.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/math/color.h"

namespace chromble::canvas {

class BlendTable {
public:
    // Rebuilds the table for blending toward `color` with `strength` (mix_byte with the
    // factors of toward_factors). Does nothing when both are unchanged since the last call.
    void prepare(engine::Color32 color, float strength);

    // The value channel `channel` (0 = R, 1 = G, 2 = B, 3 = A) takes when it held `value`.
    // Only meaningful after prepare().
    std::uint8_t blended(int channel, std::uint8_t value) const {
        return values_[static_cast<std::size_t>(channel)][value];
    }

    // Blends the four channels of the pixel at `pixel` in place.
    void apply(std::uint8_t* pixel) const {
        pixel[0] = values_[0][pixel[0]];
        pixel[1] = values_[1][pixel[1]];
        pixel[2] = values_[2][pixel[2]];
        pixel[3] = values_[3][pixel[3]];
    }

    // Blends `count` consecutive pixels starting at `pixels`.
    void apply_run(std::uint8_t* pixels, std::size_t count) const {
        const std::uint8_t* r = values_[0].data();
        const std::uint8_t* g = values_[1].data();
        const std::uint8_t* b = values_[2].data();
        const std::uint8_t* a = values_[3].data();
        for (std::size_t i = 0; i < count; ++i, pixels += 4) {
            pixels[0] = r[pixels[0]];
            pixels[1] = g[pixels[1]];
            pixels[2] = b[pixels[2]];
            pixels[3] = a[pixels[3]];
        }
    }

private:
    std::array<std::array<std::uint8_t, 256>, 4> values_{};
    engine::Color32 color_{};
    std::uint32_t strength_bits_ = 0;  // compared bitwise, so a NaN strength is cached too
    bool built_ = false;
};

}  // namespace chromble::canvas
