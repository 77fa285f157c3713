#pragma once
// Byte arithmetic shared by the brushes: the float lerp every additive stamp uses, the alpha
// rule for blending toward a colour, and the float-to-byte truncation of tinted texels.
//
// All of it is 32-bit float arithmetic with the result truncated toward zero, so the bytes
// match the painting rules exactly; keep the formulas in this one place.

#include <cstdint>

namespace chromble::canvas {

// t clamped to 0..1. NaN counts as 0, so a broken strength leaves pixels alone instead of
// producing an undefined float-to-byte conversion.
inline float clamp_unit(float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t > 1.0f) return 1.0f;
    return t;
}

// A float in byte range truncated toward zero; values below 0 (and NaN) give 0, values of
// 255 or more give 255. Never undefined, whatever the input.
inline std::uint8_t truncate_to_byte_saturated(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v);
}

// mix(a, b, t) = a + (b - a) * t for a t already in 0..1, in 32-bit floats, truncated. The
// result lies between a and b (rounding is monotone), so the conversion needs no clamp. The
// product is kept in its own statement so no compiler fuses it into an FMA, which would round
// differently. With t = 1 the result is exactly b and with t = 0 exactly a, which lets the
// stamps copy or skip such pixels without changing a byte.
inline std::uint8_t mix_unit(std::uint8_t a, std::uint8_t b, float t) {
    const float from = static_cast<float>(a);
    const float step = (static_cast<float>(b) - from) * t;
    const float result = from + step;
    return static_cast<std::uint8_t>(result);
}

// mix(a, b, t) with t first clamped to 0..1 (NaN as 0).
inline std::uint8_t mix_byte(std::uint8_t a, std::uint8_t b, float t) { return mix_unit(a, b, clamp_unit(t)); }

// Blend factors for moving a pixel toward a target colour with alpha byte `alpha`:
// the colour channels move by strength * (alpha / 255); the alpha channel moves by strength
// only when the target is opaque (alpha 255), otherwise it stays as it is.
struct TowardFactors {
    float rgb = 0.0f;
    float alpha = 0.0f;
};

inline TowardFactors toward_factors(std::uint8_t alpha, float strength) {
    const float coverage = static_cast<float>(alpha) / 255.0f;
    return {strength * coverage, alpha == 255 ? strength : 0.0f};
}

}  // namespace chromble::canvas
