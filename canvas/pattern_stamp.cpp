/*
 * Paints round stamps of a repeating picture whose tiling is anchored at the canvas origin, so
 * overlapping and neighbouring stamps show the same texel at a given pixel. Reading a picture lays
 * it out as padded rows; an additive stamp then turns each texel byte into an integer scale and
 * offset for the current strength, and a copy uses the rows directly. Each stamp first tries
 * vector chunks that cover the disc away from the canvas edges and falls back to clipped pixel
 * runs. The derived tables are cached between stamps, so whatever changes the picture, strength or
 * layout must mark them stale.
 */
#include "canvas/pattern_stamp.h"

#include <algorithm>
#include <cstring>

#if !defined(CHROMBLE_BLEND_PORTABLE) && defined(__SSE2__)
#include <immintrin.h>
// Also switches on the AVX2 kernels, which are compiled by target attribute and chosen at run
// time. The condition has to agree with the one in lock_filter.h, since the kernels call its SSE2
// helpers. Without it the scalar loops do the whole job.
#define CHROMBLE_PATTERN_SSE2 1
#endif

#include "canvas/blend.h"
#include "canvas/lock_filter.h"
#include "engine/core/log.h"

namespace chromble::canvas {

// Replaces the pattern, or returns false before touching any member, so a rejected picture leaves
// the earlier pattern and its tables usable. A picture of zero bytes passes the check even with
// null data and empties the pattern.
bool PatternStamp::read(ConstPixelView picture) {
    if (picture.width < 0 || picture.height < 0 || (picture.data == nullptr && picture.byte_size() > 0)) {
        engine::log::error("CANVAS: pattern picture ", picture.width, "x", picture.height,
                           " has no texels to read; pattern unchanged");
        return false;
    }
    width_ = picture.width;
    height_ = picture.height;
    bytes_.resize(picture.byte_size());
    // The outer loop runs over x, so bytes_ is stored column by column: texel (x, y) starts at 4 *
    // (x * height_ + y). The row copy further down relies on exactly this order.
    std::size_t out = 0;
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* texel = picture.data + picture.index(x, y);
            for (int k = 0; k < 4; ++k) {
                // The byte goes to a 0..1 float and back by truncation, so a product that rounded
                // to just under its integer would come out one lower. A plain memcpy is therefore
                // not automatically equivalent.
                const float c = static_cast<float>(texel[k]) / 255.0f;
                bytes_[out++] = truncate_to_byte_saturated(c * 255.0f);
            }
        }
    }
    // Rows are stored left to right and continue past the right edge with the picture's own first
    // texels. With width 3 and three texels of padding a row reads 0 1 2 0 1 2. A four-texel load
    // may start at the last column, so the padding must be at least 3.
    const std::size_t row_texels = static_cast<std::size_t>(width_) + kRowPad;
    rows_.assign(width_ > 0 ? row_texels * static_cast<std::size_t>(height_) * 4 : 0, 0);
    // The width test keeps the modulo below from dividing by zero for an empty picture.
    for (int y = 0; y < height_ && width_ > 0; ++y)
        for (std::size_t j = 0; j < row_texels; ++j) {
            // A modulo, not a single wrap, because the padding can be longer than a very narrow
            // picture is wide.
            const std::size_t tx = j % static_cast<std::size_t>(width_);
            std::memcpy(&rows_[4 * (static_cast<std::size_t>(y) * row_texels + j)],
                        &bytes_[4 * (tx * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y))], 4);
        }
    // Everything derived from the old texels goes stale here. A new picture of the same size would
    // pass the size comparison in prepare_chunk_forms(), and the same strength would pass the one
    // in prepare_linear(), so neither would notice the change alone. factors_ depends on the
    // strength only and stays valid.
    linear_.built = false;
    chunk_forms_.built = false;
    chunk_forms_.texels_built = false;
    return true;
}

namespace {

// The float rule of an additive stamp for one pixel (see stamp()).
void blend_texel(std::uint8_t* d, const std::uint8_t* texel, float t_rgb, float t_alpha) {
    if (texel[3] == 0) return;  // both factors are 0: the pixel stays
    // At full factors the result is the texel itself, so the four bytes are copied without any
    // mixing.
    if (t_rgb >= 1.0f && t_alpha >= 1.0f) {
        std::memcpy(d, texel, 4);
        return;
    }
    d[0] = mix_unit(d[0], texel[0], t_rgb);
    d[1] = mix_unit(d[1], texel[1], t_rgb);
    d[2] = mix_unit(d[2], texel[2], t_rgb);
    d[3] = mix_unit(d[3], texel[3], t_alpha);
}

// Scale and offset with (d * scale + offset) >> 8 == mix_unit(d, b, t) for every byte d and no
// 16-bit overflow, packed as scale << 16 | offset; -1 when there is none. The blend is close to
// d * (1 - t) + b * t, so only scales near 256 * (1 - t) can work; each is checked against all
// 256 values, so a form found is exact.
std::int32_t linear_form(std::uint8_t b, float t) {
    int table[256];
    for (int d = 0; d < 256; ++d) table[d] = mix_unit(static_cast<std::uint8_t>(d), b, t);
    // The slope of the blend in 1/256 steps, taken from its two end values. If table[d] == d the
    // guess is 256 and scales 254 to 256 are tried: 254 needs an offset of at least 510 for d =
    // 255 but at most 255 for d = 0 and fails; 255 leaves exactly the offset 255 and is returned.
    const int guess = (table[255] - table[0]) * 256 / 255;
    for (int scale = std::max(guess - 2, 0); scale <= std::min(guess + 2, 256); ++scale) {
        int low = 0, high = 65535;
        for (int d = 0; d < 256 && low <= high; ++d) {
            // (d * scale + offset) >> 8 equals table[d] exactly when offset lies in base..base +
            // 255. Intersecting that interval over all d leaves the offsets that work for every
            // byte, and an empty intersection rules the scale out.
            const int base = 256 * table[d] - d * scale;
            low = std::max(low, base);
            high = std::min(high, base + 255);
        }
        // The sum is largest at d = 255, so this one test covers overflow for all d, and taking
        // the lowest offset gives it the best chance to pass. A constant table of b gives scale 0
        // and offset 256 * b. The packed value is never negative, which keeps -1 free as the
        // failure mark.
        if (low <= high && 255 * scale + low <= 65535) return scale << 16 | low;
    }
    return -1;
}

#if CHROMBLE_PATTERN_SSE2
// Four pixels by their texels' forms: (pixel * scale + offset) >> 8 in 16-bit lanes, which
// prepare_linear() made sure neither overflow nor differ from the float blend.
inline __m128i blend_four(__m128i v, const std::uint16_t* scale, const std::uint16_t* offset) {
    // Interleaving with zero widens bytes to 16 bits: pixels 0 and 1 land in low, 2 and 3 in high,
    // matching the first and second eight entries of scale and offset.
    const __m128i zero = _mm_setzero_si128();
    const auto* s = reinterpret_cast<const __m128i*>(scale);
    const auto* o = reinterpret_cast<const __m128i*>(offset);
    __m128i low = _mm_unpacklo_epi8(v, zero);
    __m128i high = _mm_unpackhi_epi8(v, zero);
    // The multiply keeps the low 16 bits, which is the full product here, and the shift must be
    // the logical one because sums above 32767 are valid. Shifted results are at most 255, so the
    // final pack never saturates.
    low = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(low, _mm_loadu_si128(s)), _mm_loadu_si128(o)), 8);
    high = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(high, _mm_loadu_si128(s + 1)), _mm_loadu_si128(o + 1)), 8);
    return _mm_packus_epi16(low, high);
}

// A disc's chunks (see DiscChunks), each with its texels' forms at whole_forms[i] (or
// masked_forms[i]) from scale and offset: whole chunks first, then the masked ones, whose
// masked-off lanes get back the value they hold. Under a lock (kLocked; `lock` is the centre's
// lock slot, the chunks' slots lie at the chunks' own offsets) each lane's lock test joins the
// lane mask, so a refused pixel is written back like a masked-off one and the stamp stays one
// flat loop.
template <bool kLocked>
void chunks_sse2(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks,
                 const std::ptrdiff_t* whole_forms, const std::ptrdiff_t* masked_forms, const std::uint16_t* scale,
                 const std::uint16_t* offset) {
    const std::ptrdiff_t* whole_at = chunks.whole_offsets().data();
    for (std::size_t i = 0, n = chunks.whole().size(); i < n; ++i) {
        const std::ptrdiff_t f = whole_forms[i];
        auto* p = reinterpret_cast<__m128i*>(centre + whole_at[i]);
        const __m128i v = _mm_loadu_si128(p);
        __m128i out = blend_four(v, scale + f, offset + f);
        // The lock has the canvas's size, so a pixel's slot lies at the same byte offset from the
        // lock's centre as the pixel from the canvas's centre.
        if constexpr (kLocked) out = select_sse2(lock_lanes_sse2(lock + whole_at[i]), out, v);
        _mm_storeu_si128(p, out);
    }
    const std::ptrdiff_t* masked_at = chunks.masked_offsets().data();
    const auto* masks = reinterpret_cast<const __m128i*>(chunks.masks().data());
    for (std::size_t i = 0, n = chunks.masked().size(); i < n; ++i) {
        const std::ptrdiff_t f = masked_forms[i];
        auto* p = reinterpret_cast<__m128i*>(centre + masked_at[i]);
        // Read only after the whole chunks have been stored, so a masked-off lane is written back
        // with the value the canvas holds now and not with an older one.
        const __m128i v = _mm_loadu_si128(p);
        __m128i m = _mm_loadu_si128(masks + i);
        if constexpr (kLocked) m = _mm_and_si128(m, lock_lanes_sse2(lock + masked_at[i]));
        _mm_storeu_si128(p, select_sse2(m, blend_four(v, scale + f, offset + f), v));
    }
}

// A copy under a lock by the same chunks: `texels` laid out as the forms, 4 bytes a texel, so
// a chunk's texels lie at the same distance as its forms.
void copy_chunks_sse2(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks,
                      const std::ptrdiff_t* whole_forms, const std::ptrdiff_t* masked_forms,
                      const std::uint8_t* texels) {
    const std::ptrdiff_t* whole_at = chunks.whole_offsets().data();
    for (std::size_t i = 0, n = chunks.whole().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m128i*>(centre + whole_at[i]);
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + whole_forms[i]));
        // No mask is needed besides the lock, because a whole chunk lies entirely inside the disc.
        _mm_storeu_si128(p, select_sse2(lock_lanes_sse2(lock + whole_at[i]), t, _mm_loadu_si128(p)));
    }
    const std::ptrdiff_t* masked_at = chunks.masked_offsets().data();
    const auto* masks = reinterpret_cast<const __m128i*>(chunks.masks().data());
    for (std::size_t i = 0, n = chunks.masked().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m128i*>(centre + masked_at[i]);
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + masked_forms[i]));
        const __m128i m = _mm_and_si128(_mm_loadu_si128(masks + i), lock_lanes_sse2(lock + masked_at[i]));
        _mm_storeu_si128(p, select_sse2(m, t, _mm_loadu_si128(p)));
    }
}

// Eight pixels by their forms: each half widened to 16-bit lanes in pixel order, so the forms
// are read straight from the row; the pack interleaves the halves' 128-bit lanes, which the
// permute puts back.
[[gnu::target("avx2")]] inline __m256i blend_eight(const std::uint8_t* p, const std::uint16_t* scale,
                                                   const std::uint16_t* offset) {
    const auto* s = reinterpret_cast<const __m256i*>(scale);
    const auto* o = reinterpret_cast<const __m256i*>(offset);
    __m256i low = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    __m256i high = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
    low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(low, _mm256_loadu_si256(s)), _mm256_loadu_si256(o)), 8);
    high = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(high, _mm256_loadu_si256(s + 1)), _mm256_loadu_si256(o + 1)), 8);
    // The pack works within 128-bit halves and leaves the pixel pairs as 01 45 23 67; 0xD8 selects
    // the 64-bit quarters 0, 2, 1, 3 and gives 01 23 45 67.
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

// The eight-pixel counterpart of chunks_sse2. The chunk list must have been built for eight lanes,
// since each mask is read as 32 bytes, and the caller must have checked that the processor runs
// AVX2.
template <bool kLocked>
[[gnu::target("avx2")]] void chunks_avx2(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks,
                                         const std::ptrdiff_t* whole_forms, const std::ptrdiff_t* masked_forms,
                                         const std::uint16_t* scale, const std::uint16_t* offset) {
    const std::ptrdiff_t* whole_at = chunks.whole_offsets().data();
    for (std::size_t i = 0, n = chunks.whole().size(); i < n; ++i) {
        const std::ptrdiff_t f = whole_forms[i];
        std::uint8_t* p = centre + whole_at[i];
        __m256i out = blend_eight(p, scale + f, offset + f);
        // The lock mask is all ones or all zeros over each 32-bit lane, so the byte-wise blend
        // takes or refuses whole pixels.
        if constexpr (kLocked)
            out = _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), out,
                                     lock_lanes_avx2(lock + whole_at[i]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
    }
    const std::ptrdiff_t* masked_at = chunks.masked_offsets().data();
    const auto* masks = reinterpret_cast<const __m256i*>(chunks.masks().data());
    for (std::size_t i = 0, n = chunks.masked().size(); i < n; ++i) {
        const std::ptrdiff_t f = masked_forms[i];
        std::uint8_t* p = centre + masked_at[i];
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i m = _mm256_loadu_si256(masks + i);
        if constexpr (kLocked) m = _mm256_and_si256(m, lock_lanes_avx2(lock + masked_at[i]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(v, blend_eight(p, scale + f, offset + f), m));
    }
}

// The eight-pixel counterpart of copy_chunks_sse2, with the same demands on chunk width and
// processor as chunks_avx2. The texel's alpha plays no part: a copy replaces all four bytes where
// mask and lock agree.
[[gnu::target("avx2")]] void copy_chunks_avx2(std::uint8_t* centre, const std::uint8_t* lock, const DiscChunks& chunks,
                                              const std::ptrdiff_t* whole_forms, const std::ptrdiff_t* masked_forms,
                                              const std::uint8_t* texels) {
    const std::ptrdiff_t* whole_at = chunks.whole_offsets().data();
    for (std::size_t i = 0, n = chunks.whole().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m256i*>(centre + whole_at[i]);
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + whole_forms[i]));
        _mm256_storeu_si256(p, _mm256_blendv_epi8(_mm256_loadu_si256(p), t, lock_lanes_avx2(lock + whole_at[i])));
    }
    const std::ptrdiff_t* masked_at = chunks.masked_offsets().data();
    const auto* masks = reinterpret_cast<const __m256i*>(chunks.masks().data());
    for (std::size_t i = 0, n = chunks.masked().size(); i < n; ++i) {
        auto* p = reinterpret_cast<__m256i*>(centre + masked_at[i]);
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + masked_forms[i]));
        const __m256i m = _mm256_and_si256(_mm256_loadu_si256(masks + i), lock_lanes_avx2(lock + masked_at[i]));
        _mm256_storeu_si256(p, _mm256_blendv_epi8(_mm256_loadu_si256(p), t, m));
    }
}
#endif

}  // namespace

// Builds the integer form of every texel byte in the padded rows, unless the picture and strength
// are unchanged. It has to run before stamp_additive() or an additive stamp_chunks(), which read
// linear_ and, for texels without a form, factors_.
void PatternStamp::prepare_linear(float strength) {
    std::uint32_t bits;
    std::memcpy(&bits, &strength, sizeof bits);
    if (linear_.built && bits == linear_.strength_bits) return;
    factors_.prepare(strength);
    // Forms by (factor, texel byte): colour channels by the texel's alpha, the alpha channel
    // by whether the texel is opaque.
    std::vector<std::int32_t> memo(258 * 256, -2);
    // Finding a form costs a 256-entry table and up to five scans of it, so each pair of factor
    // and byte is solved once; -2 means not tried yet, -1 tried without success. Key 257 is shared
    // by all texels that are not opaque, which holds only while factors_.alpha is the same for all
    // of them: otherwise the first factor met would serve the rest.
    auto form = [&](int factor_key, float t, std::uint8_t b) {
        std::int32_t& m = memo[static_cast<std::size_t>(factor_key) * 256 + b];
        if (m == -2) m = linear_form(b, t);
        return m;
    };
    const std::size_t texels = rows_.size() / 4;
    linear_.scale.assign(rows_.size(), 0);
    linear_.offset.assign(rows_.size(), 0);
    linear_.irregular.assign(texels, 0);
    for (std::size_t i = 0; i < texels; ++i) {
        const std::uint8_t* texel = &rows_[4 * i];
        const std::uint8_t a = texel[3];
        for (int k = 0; k < 4; ++k) {
            const std::int32_t f = k < 3 ? form(a, factors_.rgb[a], texel[k])
                                         : form(a == 255 ? 256 : 257, factors_.alpha[a], texel[k]);
            // One channel without a form makes the whole texel irregular, because the kernels and
            // the float rule both work on whole pixels. Forms already stored for its other
            // channels are not used, as the readers check the flag first.
            if (f < 0) {
                linear_.irregular[i] = 1;
                continue;
            }
            linear_.scale[4 * i + static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(f >> 16);
            linear_.offset[4 * i + static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(f & 0xFFFF);
        }
    }
    linear_.strength_bits = bits;
    linear_.built = true;
    // The chunk layout holds copies of these forms. Its texels do not depend on the strength, so
    // texels_built is left alone.
    chunk_forms_.built = false;
}

// Spreads the pattern over a grid large enough that a stamp at any tiling phase reads straight
// through it without wrapping. With height 16 and chunk rows from -8 up to but not including 8,
// the grid has 32 rows, and a stamp starting at row 15 ends at row 30. Returns false, changing
// nothing, when the grid would exceed its size limit.
bool PatternStamp::prepare_chunk_forms(bool copy) {
    const auto row_length = static_cast<std::size_t>(width_) + static_cast<std::size_t>(chunks_.right() - chunks_.left());
    const auto rows = static_cast<std::size_t>(height_) + static_cast<std::size_t>(chunks_.top() - chunks_.bottom());
    if (row_length * rows > ChunkForms::kMaxChunkFormTexels) return false;
    const std::size_t texels = row_length * rows;
    ChunkForms& forms = chunk_forms_;
    // The distances computed at the end are multiples of row_length, so they go stale with the
    // layout too. Radius 0 forces that, since stamp() turns such a radius away and it can match no
    // disc in use.
    if (forms.row_length != static_cast<int>(row_length) || forms.rows != static_cast<int>(rows)) {
        forms.row_length = static_cast<int>(row_length);
        forms.rows = static_cast<int>(rows);
        forms.built = false;
        forms.texels_built = false;
        forms.chunk_radius = 0;
    }
    // Calls visit(out, from) for each texel of the layout, `from` its texel in rows_.
    auto each_texel = [&](auto visit) {
        // Counters that wrap replace a modulo per texel. Grid column 0 and row 0 are the pattern's
        // own, which is why a stamp can use its tiling phase as the start position.
        const std::size_t source_row = static_cast<std::size_t>(width_) + kRowPad;
        std::size_t out = 0;
        for (std::size_t row = 0, ty = 0; row < rows; ++row) {
            for (std::size_t i = 0, tx = 0; i < row_length; ++i, ++out) {
                visit(out, ty * source_row + tx);
                if (++tx == static_cast<std::size_t>(width_)) tx = 0;
            }
            if (++ty == static_cast<std::size_t>(height_)) ty = 0;
        }
    };
    // Copies need only the texels and additive stamps only the forms, so each part is built on
    // first use. A copy can arrive before any prepare_linear(), when linear_ has nothing to read.
    if (copy && !forms.texels_built) {
        forms.texels.resize(4 * texels);
        each_texel([&](std::size_t out, std::size_t from) { std::memcpy(&forms.texels[4 * out], &rows_[4 * from], 4); });
        forms.texels_built = true;
    }
    if (!copy && !forms.built) {
        forms.scale.resize(4 * texels);
        forms.offset.resize(4 * texels);
        // A running count: entry i is the number of irregular texels among the first i, so a span
        // holds one exactly when the counts at its two ends differ. With irregular texels at 2 and
        // 5 the counts are 0 0 0 1 1 1 2, and the span from 3 up to 5 has none.
        forms.irregular_before.resize(texels + 1);
        forms.irregular_before[0] = 0;
        each_texel([&](std::size_t out, std::size_t from) {
            const bool odd = linear_.irregular[from] != 0;
            for (std::size_t k = 0; k < 4; ++k) {
                // Scale 256 with offset 0 is the identity, (d * 256) >> 8 == d, and stays within
                // 16 bits. The kernels thus leave an irregular texel's pixel unchanged for the
                // float pass, without a branch.
                forms.scale[4 * out + k] = odd ? 256 : linear_.scale[4 * from + k];
                forms.offset[4 * out + k] = odd ? 0 : linear_.offset[4 * from + k];
            }
            forms.irregular_before[out + 1] = forms.irregular_before[out] + (odd ? 1 : 0);
        });
        forms.any_irregular = forms.irregular_before[texels] != 0;
        forms.built = true;
    }
    if (forms.chunk_radius != chunks_.radius() || forms.chunk_lanes != chunks_.lanes()) {
        // Distances run from the grid texel under the chunks' bottom-left corner. The factor 4
        // fits both uses: four form entries or four bytes per texel. With row_length 32 and the
        // corner at (-8, -8), a chunk at dx -4, dy -7 lies 4 * (32 + 4) = 144 further on.
        auto distances = [&](const std::vector<DiscChunks::Chunk>& chunks, std::vector<std::ptrdiff_t>& out) {
            out.resize(chunks.size());
            for (std::size_t i = 0; i < chunks.size(); ++i)
                out[i] = 4 * (std::ptrdiff_t{chunks[i].dy - chunks_.bottom()} * forms.row_length + chunks[i].dx -
                              chunks_.left());
        };
        distances(chunks_.whole(), forms.whole_at);
        distances(chunks_.masked(), forms.masked_at);
        forms.chunk_radius = chunks_.radius();
        forms.chunk_lanes = chunks_.lanes();
    }
    return true;
}

// Paints the stamp with vector kernels, or returns false when the path, the position or the grid
// size does not allow it. Each false return comes before the first write, so the caller can paint
// the same stamp by rows without blending any pixel twice.
bool PatternStamp::stamp_chunks(PixelView pixels, int x, int y, BlendTable::Path path, ConstPixelView lock,
                                bool copy) {
#if CHROMBLE_PATTERN_SSE2
    if (path == BlendTable::Path::table || !BlendTable::can_run(path)) return false;
    // The kernels do not clip, so a stamp whose chunks would leave the canvas goes to the row
    // code. The lane count must match the kernel chosen below.
    if (!chunks_.set(disc_.radius(), BlendTable::chunk_lanes(path)) || !chunks_.fits(x, y, pixels.width, pixels.height))
        return false;
    if (!prepare_chunk_forms(copy)) return false;
    // Byte offsets from the centre depend on the canvas's row length, so this has to come before
    // the kernels fetch them.
    chunks_.set_width(pixels.width);

    // The stamp's first form: the texel under its chunks' bottom-left corner.
    const ChunkForms& forms = chunk_forms_;
    // The remainder of a negative number is negative in C++, hence the second step: -5 with width
    // 6 gives -5, then 1. The 64-bit sum keeps a coordinate near the int limits from overflowing.
    const int first_column = static_cast<int>(((std::int64_t{x} + chunks_.left()) % width_ + width_) % width_);
    const int first_row = static_cast<int>(((std::int64_t{y} + chunks_.bottom()) % height_ + height_) % height_);
    const std::ptrdiff_t first = std::ptrdiff_t{first_row} * forms.row_length + first_column;
    const std::size_t centre_index = pixels.index(x, y);
    std::uint8_t* centre = pixels.data + centre_index;
    const std::uint8_t* lock_centre = lock.data == nullptr ? nullptr : lock.data + centre_index;
    const bool avx2 = path == BlendTable::Path::avx2;
    if (copy) {
        // Only a locked copy comes here; an unlocked one copies whole texel runs.
        const std::uint8_t* texels = forms.texels.data() + 4 * first;
        if (avx2) {
            copy_chunks_avx2(centre, lock_centre, chunks_, forms.whole_at.data(), forms.masked_at.data(), texels);
        } else {
            copy_chunks_sse2(centre, lock_centre, chunks_, forms.whole_at.data(), forms.masked_at.data(), texels);
        }
        return true;
    }
    const std::uint16_t* scale = forms.scale.data() + 4 * first;
    const std::uint16_t* offset = forms.offset.data() + 4 * first;
    const std::ptrdiff_t* whole_at = forms.whole_at.data();
    const std::ptrdiff_t* masked_at = forms.masked_at.data();
    if (lock_centre == nullptr) {
        if (avx2) {
            chunks_avx2<false>(centre, nullptr, chunks_, whole_at, masked_at, scale, offset);
        } else {
            chunks_sse2<false>(centre, nullptr, chunks_, whole_at, masked_at, scale, offset);
        }
    } else if (avx2) {
        chunks_avx2<true>(centre, lock_centre, chunks_, whole_at, masked_at, scale, offset);
    } else {
        chunks_sse2<true>(centre, lock_centre, chunks_, whole_at, masked_at, scale, offset);
    }

    // Texels without a form were left as they were; now the float rule, row by row.
    if (!forms.any_irregular) return true;
    // The kernels gave these pixels the identity form, so they still hold their old values and are
    // blended once, here.
    const std::uint32_t* before = forms.irregular_before.data();
    const std::size_t source_row = static_cast<std::size_t>(width_) + kRowPad;
    const std::ptrdiff_t row_bytes = 4 * std::ptrdiff_t{pixels.width};
    for (int dy = chunks_.bottom(), ty = first_row; dy < chunks_.top(); ++dy, ty = ty + 1 == height_ ? 0 : ty + 1) {
        const std::ptrdiff_t h = disc_.half_width(dy);
        // Forms of the row's pixels dx = -h..h.
        const std::ptrdiff_t row_first = first + std::ptrdiff_t{dy - chunks_.bottom()} * forms.row_length - chunks_.left();
        // Grid positions of the row's first pixel and of the one past its last. The count test
        // below skips a row without irregular texels after two lookups.
        const std::ptrdiff_t begin = row_first - h;
        const std::ptrdiff_t end = row_first + h + 1;
        if (before[end] == before[begin]) continue;
        const std::ptrdiff_t row_offset = dy * row_bytes - 4 * h;
        std::uint8_t* p = centre + row_offset;
        const std::uint8_t* l = lock_centre == nullptr ? nullptr : lock_centre + row_offset;
        // The grid position i finds the irregular flag, while column finds the texel in rows_ and
        // needs the modulo because it can run past the pattern's width. All steps sit in the loop
        // header, so the skips below keep pixel and texel together.
        for (std::ptrdiff_t i = begin, column = first_column + (-h - chunks_.left()); i < end; ++i, ++column, p += 4) {
            if (before[i + 1] == before[i]) continue;
            if (l != nullptr && l[4 * (i - begin)] != 1) continue;
            const std::size_t tx = static_cast<std::size_t>(column) % static_cast<std::size_t>(width_);
            const std::uint8_t* texel = &rows_[4 * (static_cast<std::size_t>(ty) * source_row + tx)];
            blend_texel(p, texel, factors_.rgb[texel[3]], factors_.alpha[texel[3]]);
        }
    }
    return true;
#else
    (void)pixels, (void)x, (void)y, (void)path, (void)lock, (void)copy;
    return false;
#endif
}

// Paints an additive stamp by runs clipped to the canvas, so it also serves stamps that touch the
// edges. The plain % for the texel position relies on the run's coordinates not being negative.
void PatternStamp::stamp_additive(PixelView pixels, int x, int y, ConstPixelView lock) {
    const std::size_t row_texels = static_cast<std::size_t>(width_) + kRowPad;
    const std::uint16_t* scale = linear_.scale.data();
    const std::uint16_t* offset = linear_.offset.data();
    const std::uint8_t* irregular = linear_.irregular.data();
    disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
        const std::size_t row = static_cast<std::size_t>(py % height_) * row_texels;
        int tx = x_begin % width_;
        const std::size_t n = pixels.index(x_begin, py);
        std::uint8_t* p = pixels.data + n;
        // The lock slots of the same pixels, when locked.
        const std::uint8_t* l = lock.data == nullptr ? nullptr : lock.data + n;
        int count = x_end - x_begin;
        while (count > 0) {
            const std::size_t texel = row + static_cast<std::size_t>(tx);
#if CHROMBLE_PATTERN_SSE2
            // Four pixels at a time when all four texels have their 16-bit forms; the padded
            // rows let the four texels cross the pattern's right edge.
            std::uint32_t odd;
            // Reads four irregular flags as one integer, which is 0 only if all four are.
            // Otherwise a single pixel is handled below and the test is tried again from the next
            // one.
            if (count >= 4 && (std::memcpy(&odd, irregular + texel, 4), odd == 0)) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                __m128i out = blend_four(v, scale + 4 * texel, offset + 4 * texel);
                if (l != nullptr) {
                    out = select_sse2(lock_lanes_sse2(l), out, v);
                    l += 16;
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
                p += 16;
                count -= 4;
                // One subtraction is not enough for patterns narrower than four: width 3 with tx 2
                // goes to 6, then 3, then 0.
                tx += 4;
                while (tx >= width_) tx -= width_;
                continue;
            }
#endif
            if (l != nullptr && l[0] != 1) {
                // locked: the pixel stays
            } else if (irregular[texel]) {
                const std::uint8_t a = rows_[4 * texel + 3];
                blend_texel(p, &rows_[4 * texel], factors_.rgb[a], factors_.alpha[a]);
            } else {
                // The same forms as in the vector code, so a pixel's result does not depend on
                // which branch reached it.
                for (std::size_t k = 0; k < 4; ++k)
                    p[k] = static_cast<std::uint8_t>((p[k] * scale[4 * texel + k] + offset[4 * texel + k]) >> 8);
            }
            p += 4;
            if (l != nullptr) l += 4;
            --count;
            if (++tx == width_) tx = 0;
        }
    });
}

// Copies the clipped runs in pieces that end at the pattern's right edge, so it never needs the
// padding. With width 8, a start at column 5 and 20 pixels, the pieces are 3, 8, 8 and 1; after
// the first, every piece starts at column 0.
void PatternStamp::stamp_copy(PixelView pixels, int x, int y) {
    const std::size_t row_texels = static_cast<std::size_t>(width_) + kRowPad;
    disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
        const std::uint8_t* row = rows_.data() + 4 * static_cast<std::size_t>(py % height_) * row_texels;
        int tx = x_begin % width_;
        std::uint8_t* p = pixels.data + pixels.index(x_begin, py);
        for (int count = x_end - x_begin; count > 0; tx = 0) {
            const int n = std::min(count, width_ - tx);
            std::memcpy(p, row + 4 * static_cast<std::size_t>(tx), 4 * static_cast<std::size_t>(n));
            p += 4 * static_cast<std::size_t>(n);
            count -= n;
        }
    });
}

// Tabulates the colour and alpha factors for all 256 texel alphas at one strength, clamped by
// clamp_unit. The picture plays no part, so the table outlives a change of pattern.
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
    stamp(pixels, x, y, paint, lock, BlendTable::best_path());
}

// Paints one stamp by the given path. The path decides only which kernels are tried: when they
// decline, the row code paints the stamp instead.
void PatternStamp::stamp(PixelView pixels, int x, int y, const PatternPaint& paint, ConstPixelView lock,
                         BlendTable::Path path) {
    // The divisions by width_ and height_ further on depend on a loaded pattern, so this test has
    // to come first.
    if (!loaded() || paint.radius <= 0 || pixels.data == nullptr) return;
    if (!lock_fits(lock, pixels, "pattern stamp")) return;
    // stamp_chunks() takes its radius from disc_, as do the row loops, so the disc is set before
    // either runs.
    disc_.set_radius(paint.radius);

    // The blend in integers, by the disc's chunks clear of the edges and by rows near them;
    // a lock only masks lanes off.
    if (paint.additive) {
        // Must precede both additive painters, which read the forms and factors without checking
        // that they are current.
        prepare_linear(paint.strength);
        if (stamp_chunks(pixels, x, y, path, lock, false)) return;
        stamp_additive(pixels, x, y, lock);
        return;
    }
    // Copies: whole texel runs without a lock; under one, the chunks clear of the edges and
    // four texels at a time near them.
    if (lock.data == nullptr) {
        // A copy ignores the strength and the texel's alpha: a transparent texel overwrites the
        // pixel here, while an additive stamp leaves it.
        stamp_copy(pixels, x, y);
        return;
    }
    if (stamp_chunks(pixels, x, y, path, lock, true)) return;
    disc_.for_each_run(x, y, pixels.width, pixels.height, [&](int py, int x_begin, int x_end) {
        const std::uint8_t* row = rows_.data() + 4 * static_cast<std::size_t>(py % height_) *
                                                     (static_cast<std::size_t>(width_) + kRowPad);
        int tx = x_begin % width_;
        // One byte index serves both the canvas and the lock, whose sizes were found equal above.
        std::size_t n = pixels.index(x_begin, py);
        int px = x_begin;
#if CHROMBLE_PATTERN_SSE2
        // Four texels at a time: the padded rows let them cross the pattern's right edge.
        for (; px + 4 <= x_end; px += 4, n += 16) {
            auto* p = reinterpret_cast<__m128i*>(pixels.data + n);
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * static_cast<std::size_t>(tx)));
            _mm_storeu_si128(p, select_sse2(lock_lanes_sse2(lock.data + n), t, _mm_loadu_si128(p)));
            tx += 4;
            while (tx >= width_) tx -= width_;
        }
#endif
        for (; px < x_end; ++px, n += 4) {
            const std::uint8_t* texel = row + 4 * static_cast<std::size_t>(tx);
            // The texel column moves on before the lock test, so a refused pixel still uses up its
            // texel and the tiling stays aligned.
            if (++tx == width_) tx = 0;
            if (lock.data[n] == 1) std::memcpy(pixels.data + n, texel, 4);
        }
    });
}

}  // namespace chromble::canvas
