#include "engine/render/span_shading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render_detail {

namespace {

using Fixed = std::int64_t;  // texel coordinates in 32.32 fixed point
constexpr double fixed_one = 4294967296.0;

// Limits that keep every fixed-point sum of a span inside 64 bits, whatever the uv.
constexpr double max_start = 16777216.0;  // texels
constexpr double max_step = 65536.0;      // texels per pixel

Fixed to_fixed(double texels, double limit) {
    if (!(texels > -limit)) texels = -limit;  // also catches NaN
    if (texels > limit) texels = limit;
    return static_cast<Fixed>(std::floor(texels * fixed_one));
}

int texel_of(Fixed f) { return static_cast<int>(f >> 32); }

int wrap(long long i, int size, bool repeat) {
    if (!repeat) return static_cast<int>(std::clamp<long long>(i, 0, size - 1));
    long long m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
}

// f modulo size texels, in 0 .. size - 1/2^32.
Fixed wrap_fixed(Fixed f, int size) {
    Fixed period = static_cast<Fixed>(size) << 32;
    Fixed m = f % period;
    return m < 0 ? m + period : m;
}

void put(std::uint8_t* out, const std::uint8_t* texel) { std::memcpy(out, texel, 4); }

// n consecutive texels of one row starting at column first, wrapped.
void copy_run(const std::uint8_t* row, int width, bool repeat, long long first, int n, std::uint8_t* out) {
    if (repeat) {
        int x = wrap(first, width, true);
        while (n > 0) {
            int len = std::min(n, width - x);
            std::memcpy(out, row + 4 * static_cast<std::size_t>(x), 4 * static_cast<std::size_t>(len));
            out += 4 * static_cast<std::size_t>(len);
            n -= len;
            x = 0;
        }
        return;
    }
    // Clamp: the edge texels repeat outside the row.
    long long x = first;
    for (; n > 0 && x < 0; --n, ++x, out += 4) put(out, row);
    if (n > 0 && x < width) {
        int len = static_cast<int>(std::min<long long>(n, width - x));
        std::memcpy(out, row + 4 * static_cast<std::size_t>(x), 4 * static_cast<std::size_t>(len));
        out += 4 * static_cast<std::size_t>(len);
        n -= len;
    }
    const std::uint8_t* last = row + 4 * static_cast<std::size_t>(width - 1);
    for (; n > 0; --n, out += 4) put(out, last);
}

struct Walk {
    double tu, tv, su, sv;  // texel position at the first pixel and its step per pixel
};

Walk texel_walk(const Texture2D& t, const Span& s, double offset) {
    double w = t.width(), h = t.height();
    return {s.u * w - offset, s.v * h - offset, s.dudx * w, s.dvdx * h};
}

bool unit_step(double step, int n) { return std::fabs(step - 1.0) * n < 1e-3; }

void sample_point(const Texture2D& t, const Span& s, int n, std::uint8_t* out) {
    const int w = t.width(), h = t.height();
    const bool repeat = t.wrap_mode() == WrapMode::Repeat;
    const std::uint8_t* base = t.raw_data().data();
    const std::size_t stride = t.stride();
    Walk k = texel_walk(t, s, 0.0);

    if (k.sv == 0.0) {
        const std::uint8_t* row = base + stride * static_cast<std::size_t>(wrap(texel_of(to_fixed(k.tv, max_start)), h, repeat));
        if (unit_step(k.su, n)) {
            copy_run(row, w, repeat, texel_of(to_fixed(k.tu, max_start)), n, out);
            return;
        }
        Fixed fx = to_fixed(k.tu, max_start), step = to_fixed(k.su, max_step);
        if (repeat) {
            const Fixed period = static_cast<Fixed>(w) << 32;
            fx = wrap_fixed(fx, w);
            step = wrap_fixed(step, w);
            for (int i = 0; i < n; ++i, out += 4) {
                put(out, row + 4 * static_cast<std::size_t>(texel_of(fx)));
                fx += step;
                if (fx >= period) fx -= period;
            }
        } else {
            for (int i = 0; i < n; ++i, out += 4, fx += step) {
                put(out, row + 4 * static_cast<std::size_t>(std::clamp(texel_of(fx), 0, w - 1)));
            }
        }
        return;
    }
    Fixed fx = to_fixed(k.tu, max_start), fy = to_fixed(k.tv, max_start);
    Fixed sx = to_fixed(k.su, max_step), sy = to_fixed(k.sv, max_step);
    for (int i = 0; i < n; ++i, out += 4, fx += sx, fy += sy) {
        int x = wrap(texel_of(fx), w, repeat), y = wrap(texel_of(fy), h, repeat);
        put(out, base + stride * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(x));
    }
}

// Weighted mix of four texels; wx, wy are the weights of the right and upper ones in 1/256.
void mix4(const std::uint8_t* c00, const std::uint8_t* c10, const std::uint8_t* c01, const std::uint8_t* c11,
          unsigned wx, unsigned wy, std::uint8_t* out) {
    const unsigned ix = 256 - wx, iy = 256 - wy;
    for (int c = 0; c < 4; ++c) {
        unsigned bottom = c00[c] * ix + c10[c] * wx;
        unsigned top = c01[c] * ix + c11[c] * wx;
        out[c] = static_cast<std::uint8_t>((bottom * iy + top * wy + 32768) >> 16);
    }
}

unsigned weight_of(Fixed f) { return static_cast<unsigned>((f >> 24) & 0xFF); }

void sample_bilinear(const Texture2D& t, const Span& s, int n, std::uint8_t* out) {
    const int w = t.width(), h = t.height();
    const bool repeat = t.wrap_mode() == WrapMode::Repeat;
    const std::uint8_t* base = t.raw_data().data();
    const std::size_t stride = t.stride();
    Walk k = texel_walk(t, s, 0.5);  // texel centres sit at half-texel positions
    Fixed fx = to_fixed(k.tu, max_start), fy = to_fixed(k.tv, max_start);
    Fixed sx = to_fixed(k.su, max_step), sy = to_fixed(k.sv, max_step);
    auto texel = [&](int x, int y) { return base + stride * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(x); };

    if (sy == 0) {
        const int y0 = wrap(texel_of(fy), h, repeat), y1 = wrap(static_cast<long long>(texel_of(fy)) + 1, h, repeat);
        const unsigned wy = weight_of(fy);
        const std::uint8_t* row0 = texel(0, y0);
        const std::uint8_t* row1 = texel(0, y1);
        for (int i = 0; i < n; ++i, out += 4, fx += sx) {
            long long xi = texel_of(fx);
            const std::size_t x0 = 4 * static_cast<std::size_t>(wrap(xi, w, repeat));
            const std::size_t x1 = 4 * static_cast<std::size_t>(wrap(xi + 1, w, repeat));
            mix4(row0 + x0, row0 + x1, row1 + x0, row1 + x1, weight_of(fx), wy, out);
        }
        return;
    }
    for (int i = 0; i < n; ++i, out += 4, fx += sx, fy += sy) {
        long long xi = texel_of(fx), yi = texel_of(fy);
        int x0 = wrap(xi, w, repeat), x1 = wrap(xi + 1, w, repeat);
        int y0 = wrap(yi, h, repeat), y1 = wrap(yi + 1, h, repeat);
        mix4(texel(x0, y0), texel(x1, y0), texel(x0, y1), texel(x1, y1), weight_of(fx), weight_of(fy), out);
    }
}

// Samples the texture into n RGBA texels.
void sample(const Texture2D& t, const Span& s, int n, std::uint8_t* out) {
    if (t.filter_mode() == FilterMode::Point) {
        sample_point(t, s, n, out);
    } else {
        sample_bilinear(t, s, n, out);
    }
    if (t.format() == TextureFormat::ARGB32) {
        for (int i = 0; i < n; ++i, out += 4) {
            std::uint8_t a = out[0];
            out[0] = out[1];
            out[1] = out[2];
            out[2] = out[3];
            out[3] = a;
        }
    }
}

std::uint8_t multiply(unsigned a, unsigned b) {
    unsigned x = a * b + 128;
    return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

}  // namespace

SpanMaterial make_span_material(const Texture2D* main, const Texture2D* mask, Color tint) {
    SpanMaterial m;
    m.main = main;
    m.mask = mask;
    m.tint = round_to_color32(tint);
    m.tinted = m.tint != Color32{255, 255, 255, 255};
    m.copyable = main && !mask && !m.tinted && main->format() == TextureFormat::RGBA32 &&
                 main->filter_mode() == FilterMode::Point && main->is_opaque();
    return m;
}

void shade_span(FrameBuffer& frame, const SpanMaterial& m, const Span& s, std::vector<std::uint8_t>& scratch) {
    const int n = s.x1 - s.x0;
    if (n <= 0) return;
    std::uint8_t* dst = frame.row(s.y) + 4 * static_cast<std::size_t>(s.x0);

    // Opaque, unscaled and untinted: the texels are the pixels.
    if (m.copyable && s.dvdx == 0.0 && unit_step(s.dudx * m.main->width(), n)) {
        const Texture2D& t = *m.main;
        const bool repeat = t.wrap_mode() == WrapMode::Repeat;
        const int row = wrap(texel_of(to_fixed(s.v * t.height(), max_start)), t.height(), repeat);
        copy_run(t.raw_data().data() + t.stride() * static_cast<std::size_t>(row), t.width(), repeat,
                 texel_of(to_fixed(s.u * t.width(), max_start)), n, dst);
        return;
    }

    const std::size_t bytes = 4 * static_cast<std::size_t>(n);
    if (scratch.size() < 2 * bytes) scratch.resize(2 * bytes);
    std::uint8_t* src = scratch.data();
    if (m.main) {
        sample(*m.main, s, n, src);
    } else {
        std::memset(src, 255, bytes);
    }
    if (m.mask) {
        std::uint8_t* mask = src + bytes;
        sample(*m.mask, s, n, mask);
        for (int i = 0; i < n; ++i) blend_over(mask + 4 * i, src + 4 * i);
    }
    if (m.tinted) {
        const std::uint8_t tint[4] = {m.tint.r, m.tint.g, m.tint.b, m.tint.a};
        for (std::size_t i = 0; i < bytes; ++i) src[i] = multiply(src[i], tint[i & 3]);
    }
    for (int i = 0; i < n; ++i) blend_over(src + 4 * i, dst + 4 * i);
}

}  // namespace engine::render_detail
