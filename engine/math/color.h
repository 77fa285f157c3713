#pragma once
// Colours: float RGBA in 0..1 (authored tables, texel reads) and byte RGBA (pixel buffers).

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;
};

// Float to byte the way pictures become buffers: c * 255 truncated toward zero, so 0.999 gives
// 254. Clamped first so out-of-range floats cannot wrap.
constexpr std::uint8_t truncate_to_byte(float c) {
    float v = std::clamp(c, 0.0f, 1.0f) * 255.0f;
    return static_cast<std::uint8_t>(v);
}

// Float to byte the way palette colours become paint colours: clamp, scale, round half to even.
inline std::uint8_t round_to_byte(float c) {
    float v = std::clamp(c, 0.0f, 1.0f) * 255.0f;
    return static_cast<std::uint8_t>(std::nearbyint(v));  // default rounding mode: half to even
}

constexpr Color32 truncate_to_color32(Color c) {
    return {truncate_to_byte(c.r), truncate_to_byte(c.g), truncate_to_byte(c.b), truncate_to_byte(c.a)};
}

inline Color32 round_to_color32(Color c) {
    return {round_to_byte(c.r), round_to_byte(c.g), round_to_byte(c.b), round_to_byte(c.a)};
}

constexpr Color to_color(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace engine
