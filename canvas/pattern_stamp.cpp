#include "canvas/pattern_stamp.h"

#include <cstring>

#include "canvas/blend.h"
#include "canvas/lock_filter.h"
#include "engine/core/log.h"

namespace chromble::canvas {

bool PatternStamp::read(ConstPixelView picture) {
    if (picture.width < 0 || picture.height < 0 || (picture.data == nullptr && picture.byte_size() > 0)) {
        engine::log::error("CANVAS: pattern picture ", picture.width, "x", picture.height,
                           " has no texels to read; pattern unchanged");
        return false;
    }
    width_ = picture.width;
    height_ = picture.height;
    bytes_.resize(picture.byte_size());
    std::size_t out = 0;
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* texel = picture.data + picture.index(x, y);
            for (int k = 0; k < 4; ++k) {
                const float c = static_cast<float>(texel[k]) / 255.0f;
                bytes_[out++] = truncate_to_byte_saturated(c * 255.0f);
            }
        }
    }
    return true;
}

void PatternStamp::BlendFactors::prepare(float strength) {
    std::uint32_t bits;
    std::memcpy(&bits, &strength, sizeof bits);  // compared bitwise, so a NaN strength is cached too
    if (built && bits == strength_bits) return;
    for (int a = 0; a < 256; ++a) {
        const TowardFactors t = toward_factors(static_cast<std::uint8_t>(a), strength);
        rgb[static_cast<std::size_t>(a)] = clamp_unit(t.rgb);
        alpha[static_cast<std::size_t>(a)] = clamp_unit(t.alpha);
    }
    strength_bits = bits;
    built = true;
}

void PatternStamp::stamp(PixelView pixels, int x, int y, const PatternPaint& paint, ConstPixelView lock) {
    if (!loaded() || paint.radius <= 0 || pixels.data == nullptr) return;
    if (!lock_fits(lock, pixels, "pattern stamp")) return;
    disc_.set_radius(paint.radius);

    if (paint.additive) factors_.prepare(paint.strength);

    const std::size_t column_stride = 4 * static_cast<std::size_t>(height_);
    disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
        const std::uint8_t* row_texels = bytes_.data() + 4 * static_cast<std::size_t>(py % height_);
        int tx = x_begin % width_;
        std::size_t n = pixels.index(x_begin, py);
        for (int px = x_begin; px < x_end; ++px, n += 4) {
            const std::uint8_t* texel = row_texels + column_stride * static_cast<std::size_t>(tx);
            if (++tx == width_) tx = 0;
            if (!lock_allows(lock, n)) continue;
            std::uint8_t* d = pixels.data + n;
            if (!paint.additive) {
                std::memcpy(d, texel, 4);
                continue;
            }
            if (texel[3] == 0) continue;  // both factors are 0: the pixel stays
            const float t_rgb = factors_.rgb[texel[3]];
            const float t_alpha = factors_.alpha[texel[3]];
            if (t_rgb >= 1.0f && t_alpha >= 1.0f) {
                std::memcpy(d, texel, 4);
                continue;
            }
            d[0] = mix_unit(d[0], texel[0], t_rgb);
            d[1] = mix_unit(d[1], texel[1], t_rgb);
            d[2] = mix_unit(d[2], texel[2], t_rgb);
            d[3] = mix_unit(d[3], texel[3], t_alpha);
        }
    });
}

}  // namespace chromble::canvas
