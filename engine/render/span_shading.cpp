#include "engine/render/span_shading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// CHROMBLE_RENDER_PORTABLE leaves out the SSE2 loops, as builds for ARM do, so that tests
// can check the portable loops on any machine.
#if defined(__SSE2__) && !defined(CHROMBLE_RENDER_PORTABLE)
#define RENDER_SSE2 1
#include <emmintrin.h>
#endif

#include "engine/render/red_blue_swap.h"
#include "engine/render/sampling_maps.h"
#include "engine/render/texel_walk.h"

namespace engine::render_detail {

namespace {

std::uint32_t load(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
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

// Where the drawn part of a span lies in its whole run.
struct Part {
    int skip;    // pixels of the run before the first drawn one
    int length;  // pixels of the whole run
};

template <bool Repeat>
void point_row(const std::uint8_t* row, int width, const Walk& k, int skip, int n, std::uint8_t* out) {
    Axis<Repeat> x(k.tu, k.su, width, skip);
    for (int i = 0; i < n; ++i, out += 4, x.advance()) put(out, row + 4 * static_cast<std::size_t>(x.index()));
}

template <bool Repeat>
void point_any(const Texture2D& t, const Walk& k, int skip, int n, std::uint8_t* out) {
    const std::uint8_t* base = t.raw_data().data();
    const std::size_t stride = t.stride();
    Axis<Repeat> x(k.tu, k.su, t.width(), skip), y(k.tv, k.sv, t.height(), skip);
    for (int i = 0; i < n; ++i, out += 4, x.advance(), y.advance()) {
        put(out, base + stride * static_cast<std::size_t>(y.index()) + 4 * static_cast<std::size_t>(x.index()));
    }
}

void sample_point(const Texture2D& t, const Span& s, Part part, int n, std::uint8_t* out) {
    const bool repeat = t.wrap_mode() == WrapMode::Repeat;
    Walk k = texel_walk(t, s, 0.0);
    if (k.sv == 0.0) {
        const int row_index = wrap(texel_of(to_fixed(k.tv, max_start)), t.height(), repeat);
        const std::uint8_t* row = t.raw_data().data() + t.stride() * static_cast<std::size_t>(row_index);
        if (unit_step(k.su, part.length)) {
            copy_run(row, t.width(), repeat, static_cast<long long>(texel_of(to_fixed(k.tu, max_start))) + part.skip, n,
                     out);
        } else if (repeat) {
            point_row<true>(row, t.width(), k, part.skip, n, out);
        } else {
            point_row<false>(row, t.width(), k, part.skip, n, out);
        }
        return;
    }
    if (repeat) {
        point_any<true>(t, k, part.skip, n, out);
    } else {
        point_any<false>(t, k, part.skip, n, out);
    }
}

// Bilinear mixing four channels at once: each byte of a texel goes into a 16-bit lane.
constexpr std::uint64_t lane_mask = 0x00FF00FF00FF00FFull;
constexpr std::uint64_t lane_half = 0x0080008000800080ull;

std::uint64_t spread(std::uint32_t texel) {
    std::uint64_t x = texel;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & lane_mask;
}
std::uint32_t gather(std::uint64_t x) {
    x &= lane_mask;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(x | (x >> 16));
}
// a + (b - a) * w / 256 in every lane, rounded; w in 0..255.
std::uint64_t lerp_lanes(std::uint64_t a, std::uint64_t b, unsigned w) {
    return ((a * (256 - w) + b * w + lane_half) >> 8) & lane_mask;
}
std::uint32_t mix4(const std::uint8_t* c00, const std::uint8_t* c10, const std::uint8_t* c01, const std::uint8_t* c11,
                   unsigned wx, unsigned wy) {
    std::uint64_t bottom = lerp_lanes(spread(load(c00)), spread(load(c10)), wx);
    std::uint64_t top = lerp_lanes(spread(load(c01)), spread(load(c11)), wx);
    return gather(lerp_lanes(bottom, top, wy));
}

// Texels first..first+count-1 of two rows mixed vertically with weight wy (of row1, in 1/256).
void mix_rows(const std::uint8_t* row0, const std::uint8_t* row1, int first, int count, unsigned wy,
              std::uint32_t* out) {
    row0 += 4 * static_cast<std::size_t>(first);
    row1 += 4 * static_cast<std::size_t>(first);
    int i = 0;
#if defined(RENDER_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i w1 = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i w0 = _mm_set1_epi16(static_cast<short>(256 - wy));
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 4 <= count; i += 4) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + 4 * i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + 4 * i));
        // Products stay below 2^16; the shifts are logical, so the sums never go negative.
        __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0),
                                                 _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1)),
                                   half);
        __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0),
                                                 _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1)),
                                   half);
        __m128i mixed = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixed);
    }
#endif
    for (; i < count; ++i) out[i] = gather(lerp_lanes(spread(load(row0 + 4 * i)), spread(load(row1 + 4 * i)), wy));
}

// Vertically mixed texels for the unwrapped columns first..first+count-1 of a row pair, each
// column wrapped into the texture as the wrap mode says.
void mix_columns(const std::uint8_t* row0, const std::uint8_t* row1, int width, bool repeat, long long first,
                 int count, unsigned wy, std::uint32_t* out) {
    while (count > 0) {
        int len;
        if (repeat) {
            const int c = wrap(first, width, true);
            len = std::min(count, width - c);
            mix_rows(row0, row1, c, len, wy, out);
        } else if (first < 0 || first >= width) {
            // Clamped: outside the texture every column is the edge column.
            len = first < 0 ? static_cast<int>(std::min<long long>(count, -first)) : count;
            mix_rows(row0, row1, first < 0 ? 0 : width - 1, 1, wy, out);
            std::fill(out + 1, out + len, out[0]);
        } else {
            len = static_cast<int>(std::min<long long>(count, width - first));
            mix_rows(row0, row1, static_cast<int>(first), len, wy, out);
        }
        out += len;
        first += len;
        count -= len;
    }
}

template <bool Repeat>
void bilinear_row(const Texture2D& t, const Walk& k, Part part, int n, std::uint8_t* out,
                  std::vector<std::uint32_t>& columns) {
    const int w = t.width();
    const std::uint8_t* base = t.raw_data().data();
    const std::size_t stride = t.stride();
    Axis<Repeat> y(k.tv, 0.0, t.height());
    const std::uint8_t* row0 = base + stride * static_cast<std::size_t>(y.index());
    const std::uint8_t* row1 = base + stride * static_cast<std::size_t>(y.next());
    const unsigned wy = y.weight();

    // Mix the visited columns vertically once (four at a time), then each pixel blends two
    // neighbours of that row. This pays unless the texture is shrunk to less than half its
    // size; such spans mix four texels per pixel.
    // The way of mixing is chosen for the whole run, so a part of it mixes as the whole does.
    Fixed pos = to_fixed(k.tu, max_start);
    const Fixed step = to_fixed(k.su, max_step);
    if (!mixes_rows_first(pos, step, part.length)) {
        Axis<Repeat> x(k.tu, k.su, w, part.skip);
        for (int i = 0; i < n; ++i, out += 4, x.advance()) {
            const std::size_t x0 = 4 * static_cast<std::size_t>(x.index()), x1 = 4 * static_cast<std::size_t>(x.next());
            store(out, mix4(row0 + x0, row0 + x1, row1 + x0, row1 + x1, x.weight(), wy));
        }
        return;
    }
    pos += step * part.skip;
    const Fixed end = pos + step * (n - 1);
    const long long first = texel_of(std::min(pos, end));
    const long long count = texel_of(std::max(pos, end)) - first + 2;  // the last one's right neighbour too
    if (columns.size() < static_cast<std::size_t>(count)) columns.resize(static_cast<std::size_t>(count));
    mix_columns(row0, row1, w, Repeat, first, static_cast<int>(count), wy, columns.data());
    const std::uint32_t* mixed = columns.data();
    pos -= static_cast<Fixed>(first) << 32;  // now relative to the first mixed column
    int i = 0;
#if defined(RENDER_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 2 <= n; i += 2, out += 8) {
        const Fixed p0 = pos, p1 = pos + step;
        pos += 2 * step;
        const int c0 = texel_of(p0), c1 = texel_of(p1);
        __m128i left = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(mixed[c0])),
                                          _mm_cvtsi32_si128(static_cast<int>(mixed[c1])));
        __m128i right = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(mixed[c0 + 1])),
                                           _mm_cvtsi32_si128(static_cast<int>(mixed[c1 + 1])));
        left = _mm_unpacklo_epi8(left, zero);
        right = _mm_unpacklo_epi8(right, zero);
        const __m128i wr = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>((p0 >> 24) & 0xFF)),
                                              _mm_set1_epi16(static_cast<short>((p1 >> 24) & 0xFF)));
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(full, wr)), _mm_mullo_epi16(right, wr));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sum, sum));
    }
#endif
    for (; i < n; ++i, out += 4, pos += step) {
        const int c = texel_of(pos);
        const unsigned wx = static_cast<unsigned>((pos >> 24) & 0xFF);
        store(out, gather(lerp_lanes(spread(mixed[c]), spread(mixed[c + 1]), wx)));
    }
}

template <bool Repeat>
void bilinear_any(const Texture2D& t, const Walk& k, int skip, int n, std::uint8_t* out) {
    const std::uint8_t* base = t.raw_data().data();
    const std::size_t stride = t.stride();
    Axis<Repeat> x(k.tu, k.su, t.width(), skip), y(k.tv, k.sv, t.height(), skip);
    for (int i = 0; i < n; ++i, out += 4, x.advance(), y.advance()) {
        const std::uint8_t* r0 = base + stride * static_cast<std::size_t>(y.index());
        const std::uint8_t* r1 = base + stride * static_cast<std::size_t>(y.next());
        const std::size_t x0 = 4 * static_cast<std::size_t>(x.index()), x1 = 4 * static_cast<std::size_t>(x.next());
        store(out, mix4(r0 + x0, r0 + x1, r1 + x0, r1 + x1, x.weight(), y.weight()));
    }
}

void sample_bilinear(const Texture2D& t, const Span& s, Part part, int n, std::uint8_t* out,
                     std::vector<std::uint32_t>& columns) {
    const bool repeat = t.wrap_mode() == WrapMode::Repeat;
    Walk k = texel_walk(t, s, 0.5);  // texel centres sit at half-texel positions
    if (k.sv == 0.0) {
        repeat ? bilinear_row<true>(t, k, part, n, out, columns) : bilinear_row<false>(t, k, part, n, out, columns);
    } else {
        repeat ? bilinear_any<true>(t, k, part.skip, n, out) : bilinear_any<false>(t, k, part.skip, n, out);
    }
}

// ARGB32 texels to R, G, B, A.
void to_rgba(const Texture2D& t, int n, std::uint8_t* out) {
    if (t.format() != TextureFormat::ARGB32) return;
    for (int i = 0; i < n; ++i, out += 4) {
        std::uint8_t a = out[0];
        out[0] = out[1];
        out[1] = out[2];
        out[2] = out[3];
        out[3] = a;
    }
}

// Samples the texture into n RGBA texels.
void sample(const Texture2D& t, const Span& s, Part part, int n, std::uint8_t* out,
            std::vector<std::uint32_t>& columns) {
    if (t.filter_mode() == FilterMode::Point) {
        sample_point(t, s, part, n, out);
    } else {
        sample_bilinear(t, s, part, n, out, columns);
    }
    to_rgba(t, n, out);
}

// The horizontal half of bilinear_row from a column map: pixel i blends mixed columns
// column[i] - first and the one after by weight[i].
void blend_mapped_columns(const std::uint32_t* mixed, const std::int32_t* column, const std::uint8_t* weight,
                          std::int32_t first, int n, std::uint8_t* out) {
    int i = 0;
#if defined(RENDER_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    auto texel = [&](int k, int right) { return static_cast<int>(mixed[column[k] - first + right]); };
    for (; i + 4 <= n; i += 4, out += 16) {
        const __m128i left = _mm_setr_epi32(texel(i, 0), texel(i + 1, 0), texel(i + 2, 0), texel(i + 3, 0));
        const __m128i right = _mm_setr_epi32(texel(i, 1), texel(i + 1, 1), texel(i + 2, 1), texel(i + 3, 1));
        std::uint32_t w4;
        std::memcpy(&w4, weight + i, 4);
        // Each pixel's weight in the four lanes of its channels.
        __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(w4)), zero);
        w = _mm_unpacklo_epi16(w, w);
        const __m128i w01 = _mm_unpacklo_epi32(w, w), w23 = _mm_unpackhi_epi32(w, w);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(left, zero), _mm_sub_epi16(full, w01)),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(right, zero), w01));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(left, zero), _mm_sub_epi16(full, w23)),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(right, zero), w23));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i, out += 4) {
        const std::size_t c = static_cast<std::size_t>(column[i] - first);
        store(out, gather(lerp_lanes(spread(mixed[c]), spread(mixed[c + 1]), weight[i])));
    }
}

// n texels of row `row` of a rectangle from pixel skip of its run on, from the texture's maps.
void sample_mapped(const Texture2D& t, const TextureMaps& maps, std::size_t row, int skip, int n, std::uint8_t* out,
                   std::vector<std::uint32_t>& columns) {
    const std::uint8_t* base = t.raw_data().data();
    const std::size_t stride = t.stride();
    const auto at = static_cast<std::size_t>(skip);
    if (!maps.bilinear) {
        const std::uint8_t* texels = base + stride * static_cast<std::size_t>(maps.row[row]);
        if (maps.unit_columns) {
            copy_run(texels, t.width(), maps.repeat, maps.first_column + skip, n, out);
        } else {
            const std::int32_t* column = maps.column.data() + at;
            for (int i = 0; i < n; ++i) put(out + 4 * i, texels + 4 * static_cast<std::size_t>(column[i]));
        }
    } else {
        const std::uint8_t* row0 = base + stride * static_cast<std::size_t>(maps.row[row]);
        const std::uint8_t* row1 = base + stride * static_cast<std::size_t>(maps.next_row[row]);
        const unsigned wy = maps.row_weight[row];
        const std::int32_t* column = maps.column.data() + at;
        const std::uint8_t* weight = maps.column_weight.data() + at;
        if (maps.rows_first) {
            const std::int32_t first = std::min(column[0], column[n - 1]);
            const int count = std::max(column[0], column[n - 1]) - first + 2;
            if (columns.size() < static_cast<std::size_t>(count)) columns.resize(static_cast<std::size_t>(count));
            mix_columns(row0, row1, t.width(), maps.repeat, first, count, wy, columns.data());
            blend_mapped_columns(columns.data(), column, weight, first, n, out);
        } else {
            const std::int32_t* next = maps.next_column.data() + at;
            for (int i = 0; i < n; ++i) {
                const std::size_t x0 = 4 * static_cast<std::size_t>(column[i]);
                const std::size_t x1 = 4 * static_cast<std::size_t>(next[i]);
                store(out + 4 * i, mix4(row0 + x0, row0 + x1, row1 + x0, row1 + x1, weight[i], wy));
            }
        }
    }
    to_rgba(t, n, out);
}

std::uint8_t multiply(unsigned a, unsigned b) {
    unsigned x = a * b + 128;
    return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

}  // namespace

void blend_over_row(const std::uint8_t* src, std::uint8_t* dst, int n) {
    int i = 0;
#if defined(RENDER_SSE2)
    // Over an opaque pixel blend_over is (s * sa + d * (255 - sa) + 128) / 255 rounded as
    // (x + (x >> 8)) >> 8, alpha staying 255; its sa = 0 and sa = 255 cases give the same bytes.
    // The sums stay below 2^16.
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    auto mix = [&](__m128i s, __m128i d, __m128i a) {
        const __m128i x =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a))), c128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        // Four clear pixels (a mask's paper) leave the frame as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), zero)) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) != 0xFFFF) {
            for (int k = i; k < i + 4; ++k) blend_over(src + 4 * k, dst + 4 * k);
            continue;
        }
        // Each pixel's alpha in the four 16-bit lanes of its channels.
        __m128i a = _mm_srli_epi32(s, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(a, a));
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(a, a));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; ++i) blend_over(src + 4 * i, dst + 4 * i);
}

namespace {

// Shades n pixels of row y from x0: sample_into(texture, is_mask, out) fills n RGBA texels of
// the material's main or mask texture; then the mask goes over the main texture, the tint
// multiplies, and the result goes over the frame.
template <typename Sampler>
void shade_pixels(FrameBuffer& frame, const SpanMaterial& m, int y, int x0, int n, SpanScratch& scratch,
                  Sampler&& sample_into) {
    std::uint8_t* dst = frame.row(y) + 4 * static_cast<std::size_t>(x0);
    const std::size_t bytes = 4 * static_cast<std::size_t>(n);
    if (scratch.pixels.size() < 2 * bytes) scratch.pixels.resize(2 * bytes);
    // An opaque result replaces the frame's pixels, so it is shaded in place.
    std::uint8_t* src = m.opaque_result ? dst : scratch.pixels.data();
    if (m.main) {
        sample_into(*m.main, false, src);
    } else {
        std::memset(src, 255, bytes);
    }
    if (m.mask) {
        std::uint8_t* mask = scratch.pixels.data() + bytes;
        sample_into(*m.mask, true, mask);
        blend_over_row(mask, src, n);
    }
    if (m.tinted) {
        const std::uint8_t tint[4] = {m.tint.r, m.tint.g, m.tint.b, m.tint.a};
        for (std::size_t i = 0; i < bytes; ++i) src[i] = multiply(src[i], tint[i & 3]);
    }
    // Into a window's own memory in its order; "over" and multiply treat red and blue alike,
    // so the bytes are those of an RGBA frame with the two traded.
    if (frame.order() == PixelOrder::BGRA) copy_swapping_red_blue(src, src, static_cast<std::size_t>(n));
    if (m.opaque_result) return;
    if (m.multiply) {
        for (int i = 0; i < n; ++i) blend_multiply(src + 4 * i, dst + 4 * i);
        return;
    }
    blend_over_row(src, dst, n);
}

}  // namespace

SpanMaterial make_span_material(const Texture2D* main, const Texture2D* mask, Color tint, bool multiply) {
    SpanMaterial m;
    m.main = main;
    m.mask = mask;
    m.tint = round_to_color32(tint);
    m.tinted = m.tint != Color32{255, 255, 255, 255};
    m.copyable = main && !mask && !m.tinted && main->format() == TextureFormat::RGBA32 &&
                 main->filter_mode() == FilterMode::Point && main->is_opaque();
    // A mask drawn over opaque paint leaves it opaque.
    m.opaque_result = (!main || main->is_opaque()) && m.tint.a == 255;
    if (multiply) m.multiply = true, m.copyable = m.opaque_result = false;
    return m;
}

bool copies_rows(const SpanMaterial& m, double dudx, int length) {
    return m.copyable && unit_step(dudx * m.main->width(), length);
}

void shade_span(FrameBuffer& frame, const SpanMaterial& m, const Span& s, SpanScratch& scratch) {
    const int n = s.x1 - s.x0;
    if (n <= 0) return;
    const Part part{std::max(s.skip, 0), s.length > 0 ? s.length : n + std::max(s.skip, 0)};

    // Opaque, unscaled and untinted: the texels are the pixels.
    if (s.dvdx == 0.0 && copies_rows(m, s.dudx, part.length)) {
        const Texture2D& t = *m.main;
        const bool repeat = t.wrap_mode() == WrapMode::Repeat;
        const int row = wrap(texel_of(to_fixed(s.v * t.height(), max_start)), t.height(), repeat);
        std::uint8_t* dst = frame.row(s.y) + 4 * static_cast<std::size_t>(s.x0);
        copy_run(t.raw_data().data() + t.stride() * static_cast<std::size_t>(row), t.width(), repeat,
                 static_cast<long long>(texel_of(to_fixed(s.u * t.width(), max_start))) + part.skip, n, dst);
        if (frame.order() == PixelOrder::BGRA) copy_swapping_red_blue(dst, dst, static_cast<std::size_t>(n));
        return;
    }
    shade_pixels(frame, m, s.y, s.x0, n, scratch,
                 [&](const Texture2D& t, bool, std::uint8_t* out) { sample(t, s, part, n, out, scratch.columns); });
}

void shade_mapped(FrameBuffer& frame, const SpanMaterial& m, const RectangleMaps& maps, int y, int x0, int x1,
                  SpanScratch& scratch) {
    const int n = x1 - x0;
    if (n <= 0) return;
    const auto row = static_cast<std::size_t>(y - maps.mapping.y0);
    const int skip = x0 - maps.mapping.x0;
    shade_pixels(frame, m, y, x0, n, scratch, [&](const Texture2D& t, bool is_mask, std::uint8_t* out) {
        sample_mapped(t, is_mask ? maps.mask : maps.main, row, skip, n, out, scratch.columns);
    });
}

}  // namespace engine::render_detail
