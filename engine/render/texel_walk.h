#pragma once
// Texel coordinates in 32.32 fixed point, walked pixel by pixel along a run: the one piece of
// arithmetic behind every texel choice, shared by the per-pixel sampler (span_shading.cpp)
// and the sampling maps (sampling_maps.h), so both pick the same texels and weights.
// Internal to engine/render.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::render_detail {

using Fixed = std::int64_t;  // texel coordinates in 32.32 fixed point
inline constexpr double fixed_one = 4294967296.0;

// Limits that keep every fixed-point sum of a span inside 64 bits, whatever the uv.
inline constexpr double max_start = 16777216.0;  // texels
inline constexpr double max_step = 65536.0;      // texels per pixel

inline Fixed to_fixed(double texels, double limit) {
    if (!(texels > -limit)) texels = -limit;  // also catches NaN
    if (texels > limit) texels = limit;
    return static_cast<Fixed>(std::floor(texels * fixed_one));
}

inline int texel_of(Fixed f) { return static_cast<int>(f >> 32); }

inline int wrap(long long i, int size, bool repeat) {
    if (!repeat) return static_cast<int>(std::clamp<long long>(i, 0, size - 1));
    long long m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
}

// f modulo size texels, in 0 .. size - 1/2^32.
inline Fixed wrap_fixed(Fixed f, int size) {
    Fixed period = static_cast<Fixed>(size) << 32;
    Fixed m = f % period;
    return m < 0 ? m + period : m;
}

inline bool unit_step(double step, int n) { return std::fabs(step - 1.0) * n < 1e-3; }

// Whether a bilinear run of `length` pixels from `pos` by `step` mixes the texel rows it
// visits once and blends neighbours of that row (true), or mixes four texels per pixel: the
// texture is then shrunk to less than half its size. Chosen for the whole run, so a part of
// it mixes as the whole does; the per-pixel sampler and the sampling maps both ask here.
inline bool mixes_rows_first(Fixed pos, Fixed step, int length) {
    const Fixed run_end = pos + step * (length - 1);
    const long long run_count = texel_of(std::max(pos, run_end)) - texel_of(std::min(pos, run_end)) + 2;
    return !(run_count > 2 * static_cast<long long>(length) + 4);
}

// A texel coordinate walking along the span in fixed point, wrapped as it goes. For repeat the
// position is kept in 0..size so a column is one shift; for clamp it is clamped on reading.
template <bool Repeat> struct Axis {
    Fixed pos, step, period;
    int last;
    // skip: start that many pixels into the walk; the same position that many advance()s
    // reach, as integers add exactly.
    Axis(double start, double per_pixel, int size, int skip = 0)
        : pos(to_fixed(start, max_start)), step(to_fixed(per_pixel, max_step)), period(static_cast<Fixed>(size) << 32),
          last(size - 1) {
        if (Repeat) {
            pos = wrap_fixed(pos, size);
            step = wrap_fixed(step, size);
            if (skip > 0) pos = wrap_fixed(pos + step * skip, size);
        } else {
            pos += step * skip;
        }
    }
    int index() const {
        if (Repeat) return texel_of(pos);
        return std::clamp(texel_of(pos), 0, last);
    }
    // The column after index(), for bilinear pairs.
    int next() const {
        if (Repeat) {
            int i = texel_of(pos) + 1;
            return i > last ? 0 : i;
        }
        return std::clamp(texel_of(pos) + 1, 0, last);
    }
    unsigned weight() const { return static_cast<unsigned>((pos >> 24) & 0xFF); }
    void advance() {
        pos += step;
        if (Repeat && pos >= period) pos -= period;
    }
};

}  // namespace engine::render_detail
