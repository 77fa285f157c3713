#include "canvas/blend_table.h"

#include <bit>

#include "canvas/blend.h"

namespace chromble::canvas {

void BlendTable::prepare(engine::Color32 color, float strength) {
    const auto bits = std::bit_cast<std::uint32_t>(strength);
    if (built_ && color == color_ && bits == strength_bits_) return;
    color_ = color;
    strength_bits_ = bits;
    built_ = true;

    const TowardFactors t = toward_factors(color.a, strength);
    const std::uint8_t target[4] = {color.r, color.g, color.b, color.a};
    const float factor[4] = {t.rgb, t.rgb, t.rgb, t.alpha};
    for (std::size_t k = 0; k < 4; ++k) {
        for (int v = 0; v < 256; ++v) {
            values_[k][static_cast<std::size_t>(v)] = mix_byte(static_cast<std::uint8_t>(v), target[k], factor[k]);
        }
    }
}

}  // namespace chromble::canvas
