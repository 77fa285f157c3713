#include "canvas/blend_table.h"

#include <algorithm>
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
    find_linear_form();
}

void BlendTable::find_linear_form() {
    // The blend is close to v * (1 - t) + target * t, so only scales near 256 * (1 - t) can
    // work; each is checked against all 256 table entries, so the form is exact or unused.
    linear_ = false;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::array<std::uint8_t, 256>& table = values_[k];
        // The table's own slope over the whole range, in 1/256 steps.
        const int guess = (static_cast<int>(table[255]) - static_cast<int>(table[0])) * 256 / 255;
        bool found = false;
        for (int scale = guess - 2; scale <= guess + 2 && !found; ++scale) {
            if (scale < 0 || scale > 256) continue;
            // (v * scale + offset) >> 8 == table[v]  <=>  offset in [256 t - v s, 256 t + 255 - v s].
            int low = 0;
            int high = 65535;
            for (int v = 0; v < 256 && low <= high; ++v) {
                const int base = 256 * table[static_cast<std::size_t>(v)] - v * scale;
                low = std::max(low, base);
                high = std::min(high, base + 255);
            }
            if (low > high || 255 * scale + low > 65535) continue;
            scale_[k] = scale_[k + 4] = static_cast<std::uint16_t>(scale);
            offset_[k] = offset_[k + 4] = static_cast<std::uint16_t>(low);
            found = true;
        }
        if (!found) return;
    }
    linear_ = true;
}

}  // namespace chromble::canvas
