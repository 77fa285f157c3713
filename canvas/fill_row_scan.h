#pragma once
// Row scanning for the region fills: where a run of pixels that match the seed (and are not yet
// taken) begins and ends, and taking it. Three paths (FillPath), picked per search at run time:
// AVX2 eight pixels a vector where the processor has it, SSE2 four, and the portable one, which
// ARM builds use: it skips plain seed colour sixteen pixels a step with word compares and tests
// anything else pixel by pixel. Defining CHROMBLE_FILL_PORTABLE leaves the vector paths out of
// the build, as on ARM, so that tests can check that build on any machine. Internal to the fill
// code.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "canvas/region_fill.h"

#if !defined(CHROMBLE_FILL_PORTABLE) && (defined(__SSE2__) || defined(_M_X64))
#define CHROMBLE_FILL_SSE2 1
#include <emmintrin.h>
#if defined(__GNUC__) || defined(__clang__)
// AVX2 code lives in functions compiled for it and runs only where the processor has it.
#define CHROMBLE_FILL_AVX2 1
#define CHROMBLE_FILL_AVX2_TARGET [[gnu::target("avx2")]]
#include <immintrin.h>
#endif
#endif

namespace chromble::canvas::fill {

// Pixels are handled as their four bytes copied into a 32-bit word. Every test compares bytes
// at the same position with each other, so byte order never matters.
inline std::uint32_t load_pixel(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

inline std::uint32_t pack_pixel(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    const std::uint8_t bytes[4] = {b0, b1, b2, b3};
    return load_pixel(bytes);
}

inline unsigned byte_at(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

// The seed's channels widened by the threshold, clamped to 0..255: a channel v is within the
// threshold of s exactly when low <= v <= high.
struct ChannelRange {
    ChannelRange(std::uint32_t centre, std::uint8_t threshold) {
        std::uint8_t lo[4];
        std::uint8_t hi[4];
        for (int k = 0; k < 4; ++k) {
            const int c = static_cast<int>(byte_at(centre, 8 * k));
            lo[k] = static_cast<std::uint8_t>(c > threshold ? c - threshold : 0);
            hi[k] = static_cast<std::uint8_t>(c + threshold < 255 ? c + threshold : 255);
        }
        low = pack_pixel(lo[0], lo[1], lo[2], lo[3]);
        high = pack_pixel(hi[0], hi[1], hi[2], hi[3]);
#if CHROMBLE_FILL_SSE2
        low4 = _mm_set1_epi32(static_cast<int>(low));
        high4 = _mm_set1_epi32(static_cast<int>(high));
#endif
    }
    bool contains(std::uint32_t v, int shift) const {
        const unsigned c = byte_at(v, shift);
        return c >= byte_at(low, shift) && c <= byte_at(high, shift);
    }
#if CHROMBLE_FILL_SSE2
    // Zero in each byte whose channel lies in the range.
    __m128i outside(__m128i v) const { return _mm_or_si128(_mm_subs_epu8(v, high4), _mm_subs_epu8(low4, v)); }
    __m128i low4;
    __m128i high4;
#endif
#if CHROMBLE_FILL_AVX2
    // The broadcasts are loop-invariant where this is inlined, so they are made once per row.
    CHROMBLE_FILL_AVX2_TARGET __m256i outside8(__m256i v) const {
        const __m256i high8 = _mm256_set1_epi32(static_cast<int>(high));
        const __m256i low8 = _mm256_set1_epi32(static_cast<int>(low));
        return _mm256_or_si256(_mm256_subs_epu8(v, high8), _mm256_subs_epu8(low8, v));
    }
#endif
    std::uint32_t low;
    std::uint32_t high;
};

// Each match test answers for one pixel (test) or, with SSE2, for four (test4: all ones in the
// 32-bit lane of each pixel that matches), or with AVX2 for eight (test8). kSeedFirst: the test
// costs several operations, so runs are first checked for being plain seed colour, which
// matches and is what large areas are made of.

// Every channel equal to the seed's.
struct ExactMatch {
    static constexpr bool kSeedFirst = false;
    explicit ExactMatch(std::uint32_t seed_) : seed(seed_) {
#if CHROMBLE_FILL_SSE2
        seed4 = _mm_set1_epi32(static_cast<int>(seed));
#endif
    }
    bool test(std::uint32_t v) const { return v == seed; }
#if CHROMBLE_FILL_SSE2
    __m128i test4(__m128i v) const { return _mm_cmpeq_epi32(v, seed4); }
    __m128i seed4;
#endif
#if CHROMBLE_FILL_AVX2
    CHROMBLE_FILL_AVX2_TARGET __m256i test8(__m256i v) const {
        return _mm256_cmpeq_epi32(v, _mm256_set1_epi32(static_cast<int>(seed)));
    }
#endif
    std::uint32_t seed;
};

// Every channel equal to the seed's or to the paint colour's, decided channel by channel.
struct ExactSeedOrPaintMatch {
    static constexpr bool kSeedFirst = true;
    ExactSeedOrPaintMatch(std::uint32_t seed_, std::uint32_t paint_) : seed(seed_), paint(paint_) {
#if CHROMBLE_FILL_SSE2
        seed4 = _mm_set1_epi32(static_cast<int>(seed));
        paint4 = _mm_set1_epi32(static_cast<int>(paint));
#endif
    }
    bool test(std::uint32_t v) const {
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned c = byte_at(v, shift);
            if (c != byte_at(seed, shift) && c != byte_at(paint, shift)) return false;
        }
        return true;
    }
#if CHROMBLE_FILL_SSE2
    __m128i test4(__m128i v) const {
        const __m128i equal = _mm_or_si128(_mm_cmpeq_epi8(v, seed4), _mm_cmpeq_epi8(v, paint4));
        return _mm_cmpeq_epi32(equal, _mm_set1_epi32(-1));
    }
    __m128i seed4;
    __m128i paint4;
#endif
#if CHROMBLE_FILL_AVX2
    CHROMBLE_FILL_AVX2_TARGET __m256i test8(__m256i v) const {
        const __m256i equal = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi32(static_cast<int>(seed))),
                                              _mm256_cmpeq_epi8(v, _mm256_set1_epi32(static_cast<int>(paint))));
        return _mm256_cmpeq_epi32(equal, _mm256_set1_epi32(-1));
    }
#endif
    std::uint32_t seed;
    std::uint32_t paint;
};

// Every channel within `threshold` of the seed's.
struct NearMatch {
    static constexpr bool kSeedFirst = true;
    NearMatch(std::uint32_t seed_, std::uint8_t threshold) : range(seed_, threshold), seed(seed_) {
#if CHROMBLE_FILL_SSE2
        seed4 = _mm_set1_epi32(static_cast<int>(seed));
#endif
    }
    bool test(std::uint32_t v) const {
        return range.contains(v, 0) && range.contains(v, 8) && range.contains(v, 16) && range.contains(v, 24);
    }
#if CHROMBLE_FILL_SSE2
    __m128i test4(__m128i v) const { return _mm_cmpeq_epi32(range.outside(v), _mm_setzero_si128()); }
    __m128i seed4;
#endif
#if CHROMBLE_FILL_AVX2
    CHROMBLE_FILL_AVX2_TARGET __m256i test8(__m256i v) const {
        return _mm256_cmpeq_epi32(range.outside8(v), _mm256_setzero_si256());
    }
#endif
    ChannelRange range;
    std::uint32_t seed;
};

// Every channel within `threshold` of the seed's or of the paint colour's, decided channel by
// channel.
struct NearSeedOrPaintMatch {
    static constexpr bool kSeedFirst = true;
    NearSeedOrPaintMatch(std::uint32_t seed_, std::uint32_t paint, std::uint8_t threshold)
        : seed_range(seed_, threshold), paint_range(paint, threshold), seed(seed_) {
#if CHROMBLE_FILL_SSE2
        seed4 = _mm_set1_epi32(static_cast<int>(seed));
#endif
    }
    bool test(std::uint32_t v) const {
        for (int shift = 0; shift < 32; shift += 8) {
            if (!seed_range.contains(v, shift) && !paint_range.contains(v, shift)) return false;
        }
        return true;
    }
#if CHROMBLE_FILL_SSE2
    __m128i test4(__m128i v) const {
        const __m128i outside_both = _mm_min_epu8(seed_range.outside(v), paint_range.outside(v));
        return _mm_cmpeq_epi32(outside_both, _mm_setzero_si128());
    }
    __m128i seed4;
#endif
#if CHROMBLE_FILL_AVX2
    CHROMBLE_FILL_AVX2_TARGET __m256i test8(__m256i v) const {
        const __m256i outside_both = _mm256_min_epu8(seed_range.outside8(v), paint_range.outside8(v));
        return _mm256_cmpeq_epi32(outside_both, _mm256_setzero_si256());
    }
#endif
    ChannelRange seed_range;
    ChannelRange paint_range;
    std::uint32_t seed;
};

// A match that also asks a second layer, the guide (the mask layer): a pixel is inside only
// when its guide pixel equals the guide's seed pixel and its own colour passes `Inner`. Runs of
// plain seed colour are checked first, in both layers at once.
template <class Inner>
struct GuidedMatch {
    static constexpr bool kGuided = true;
    static constexpr bool kSeedFirst = true;
    GuidedMatch(const Inner& inner_, std::uint32_t guide_seed_)
        : inner(inner_), seed(inner_.seed), guide_seed(guide_seed_) {
#if CHROMBLE_FILL_SSE2
        seed4 = _mm_set1_epi32(static_cast<int>(seed));
        guide4 = _mm_set1_epi32(static_cast<int>(guide_seed));
#endif
    }
    bool test(std::uint32_t v, std::uint32_t guide) const { return guide == guide_seed && inner.test(v); }
#if CHROMBLE_FILL_SSE2
    __m128i test4(__m128i v, __m128i guide) const {
        return _mm_and_si128(_mm_cmpeq_epi32(guide, guide4), inner.test4(v));
    }
    __m128i seed4;
    __m128i guide4;
#endif
#if CHROMBLE_FILL_AVX2
    CHROMBLE_FILL_AVX2_TARGET __m256i test8(__m256i v, __m256i guide) const {
        return _mm256_and_si256(_mm256_cmpeq_epi32(guide, _mm256_set1_epi32(static_cast<int>(guide_seed))),
                                inner.test8(v));
    }
#endif
    Inner inner;
    std::uint32_t seed;
    std::uint32_t guide_seed;
};

template <class Match>
constexpr bool is_guided = requires { requires Match::kGuided; };

// Whether the pixel at byte offset `at` passes the match (reading the guide when it has one).
template <class Match>
bool matches_at(const Match& match, const std::uint8_t* source, const std::uint8_t* guide, std::size_t at) {
    if constexpr (is_guided<Match>) {
        return match.test(load_pixel(source + at), load_pixel(guide + at));
    } else {
        (void)guide;
        return match.test(load_pixel(source + at));
    }
}

// Writes `value` into `count` consecutive 4-byte slots starting at `at`.
inline void fill_run(std::uint8_t* at, int count, std::uint32_t value) {
#if CHROMBLE_FILL_SSE2
    const __m128i value4 = _mm_set1_epi32(static_cast<int>(value));
    for (; count >= 4; count -= 4, at += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value4);
#else
    // Fixed-size copies of a four-pixel block: compilers turn them into one wide store.
    std::uint32_t four[4] = {value, value, value, value};
    for (; count >= 4; count -= 4, at += 16) std::memcpy(at, four, 16);
#endif
    for (; count > 0; --count, at += 4) std::memcpy(at, &value, 4);
}

// Stretches at least this long are written by fill_long as one string store.
inline constexpr std::size_t kStringStoreBytes = 16 * 1024;

// Writes `value` into `count` consecutive 4-byte slots starting at `at`, for stretches of whole
// rows. On x86 a long one is one string store (rep stos), which writes whole cache lines without
// first reading them from memory, as ordinary stores must: with cold caches that halves what a
// large area's lock mask costs. Shorter ones it makes slower, hence the length it needs
// (measured on 1.8 MB in chunks: from 16 KB on the string store is the faster, cold or hot).
inline void fill_long(std::uint8_t* at, std::size_t count, std::uint32_t value) {
#if CHROMBLE_FILL_SSE2 && (defined(__GNUC__) || defined(__clang__))
    if (4 * count >= kStringStoreBytes) {
        asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(value) : "memory");
        return;
    }
#endif
    fill_run(at, static_cast<int>(count), value);
}

// Whether the 16 pixels at `at` are all `value`. Word-wide compares for the portable path.
inline bool all16(const std::uint8_t* at, std::uint32_t value) {
    const std::uint64_t two = value | (static_cast<std::uint64_t>(value) << 32);
    std::uint64_t differ = 0;
    for (int i = 0; i < 8; ++i) {
        std::uint64_t word;
        std::memcpy(&word, at + 8 * i, 8);
        differ |= word ^ two;
    }
    return differ == 0;
}

// One row of each buffer a walk reads or writes (null where the walk has none), and `ahead`:
// the byte distance to the row prefetched meanwhile (see prefetch_ahead), 0 when there is none.
struct RowPointers {
    const std::uint8_t* source = nullptr;
    const std::uint8_t* guide = nullptr;
    std::uint8_t* lock = nullptr;
    std::uint8_t* target = nullptr;
    std::ptrdiff_t ahead = 0;
};

// Asks for the cache lines at column x of the row two steps ahead in the walk's direction. A
// fill with cold caches is limited by bringing up to four streams of rows from memory, and it
// walks half the canvas downwards, a row at a time, where the processor's own prefetchers do
// not follow; one row ahead is too close to hide memory's latency, more than two gains nothing
// (bench: fill/*/blank/ours-cold). Prefetches never fault and cost a few instructions per 16
// pixels. On x86 they are written as asm: GCC 12 drops __builtin_prefetch from the walks that
// paint, which then ran without any (the exact fill's cold figure was twice what it is now).
inline constexpr int kPrefetchRows = 2;

inline void prefetch_line(const std::uint8_t* at) {
#if CHROMBLE_FILL_SSE2 && (defined(__GNUC__) || defined(__clang__))
    asm volatile("prefetcht0 %0" : : "m"(*at));
#else
    __builtin_prefetch(at);
#endif
}

template <class Match, bool kReadLock, bool kPaint, bool kMark>
inline void prefetch_ahead(const RowPointers& row, int x) {
#if defined(__GNUC__) || defined(__clang__)
    const std::size_t at = 4 * static_cast<std::size_t>(x);
    prefetch_line(row.source + at + row.ahead);
    if constexpr (is_guided<Match>) prefetch_line(row.guide + at + row.ahead);
    if constexpr (kReadLock || kMark) prefetch_line(row.lock + at + row.ahead);
    if constexpr (kPaint) {
        if (row.target != row.source) prefetch_line(row.target + at + row.ahead);
    }
#else
    (void)row;
    (void)x;
#endif
}

// Whether the pixel at column x of the row is inside: it passes the match and, with
// kReadLock, is not yet marked.
template <class Match, bool kReadLock>
bool inside_at(const Match& match, const RowPointers& row, int x) {
    if constexpr (kReadLock) {
        if (load_pixel(row.lock + 4 * x) != 0) return false;
    }
    return matches_at(match, row.source, row.guide, 4 * static_cast<std::size_t>(x));
}

// Takes columns [left, end): paints them (kPaint) and/or marks them (kMark).
template <bool kPaint, bool kMark>
void take_run(const RowPointers& row, int left, int end, std::uint32_t paint, std::uint32_t mark) {
    if constexpr (kPaint) fill_run(row.target + 4 * left, end - left, paint);
    if constexpr (kMark) fill_run(row.lock + 4 * left, end - left, mark);
}

#if CHROMBLE_FILL_SSE2
// All ones in the 32-bit lane of each of columns x .. x + 3 that is inside.
template <class Match, bool kReadLock>
__m128i inside4(const Match& match, const RowPointers& row, int x) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.source + 4 * x));
    __m128i in;
    if constexpr (is_guided<Match>) {
        in = match.test4(pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.guide + 4 * x)));
    } else {
        in = match.test4(pixels);
    }
    if constexpr (kReadLock) {
        const __m128i lock = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.lock + 4 * x));
        in = _mm_and_si128(in, _mm_cmpeq_epi32(lock, _mm_setzero_si128()));
    }
    return in;
}
#endif

#if CHROMBLE_FILL_AVX2
// The AVX2 walk: the SSE2 one (see RowWalker) with eight pixels a vector, so a 64-byte line of
// each stream is one pair of loads or stores: half the instructions per pixel, which keeps the
// fills that move three or four streams nearer the memory's pace (bench: fill/*/blank against
// fill/*/blank/ours-sse2). The match and the row come by value: the byte stores could alias
// anything reached through a reference, which would then be reloaded after each store.

template <class Match, bool kReadLock>
CHROMBLE_FILL_AVX2_TARGET inline __m256i inside8(const Match& match, const RowPointers& row, int x) {
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.source + 4 * x));
    __m256i in;
    if constexpr (is_guided<Match>) {
        in = match.test8(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.guide + 4 * x)));
    } else {
        in = match.test8(pixels);
    }
    if constexpr (kReadLock) {
        const __m256i lock = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.lock + 4 * x));
        in = _mm256_and_si256(in, _mm256_cmpeq_epi32(lock, _mm256_setzero_si256()));
    }
    return in;
}

// All ones in each lane whose pixel is plain seed colour (in the guide too) and not taken.
template <class Match, bool kReadLock>
CHROMBLE_FILL_AVX2_TARGET inline __m256i seed8(const Match& match, const RowPointers& row, int x) {
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.source + 4 * x));
    __m256i in = _mm256_cmpeq_epi32(pixels, _mm256_set1_epi32(static_cast<int>(match.seed)));
    if constexpr (is_guided<Match>) {
        const __m256i guide = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.guide + 4 * x));
        in = _mm256_and_si256(in, _mm256_cmpeq_epi32(guide, _mm256_set1_epi32(static_cast<int>(match.guide_seed))));
    }
    if constexpr (kReadLock) {
        const __m256i lock = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.lock + 4 * x));
        in = _mm256_and_si256(in, _mm256_cmpeq_epi32(lock, _mm256_setzero_si256()));
    }
    return in;
}

CHROMBLE_FILL_AVX2_TARGET inline unsigned lane_bits8(__m256i lanes) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
}

template <bool kPaint, bool kMark>
CHROMBLE_FILL_AVX2_TARGET inline void take8(const RowPointers& row, int x, __m256i paint8, __m256i mark8) {
    if constexpr (kPaint) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row.target + 4 * x), paint8);
    if constexpr (kMark) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row.lock + 4 * x), mark8);
}

template <class Match, bool kReadLock, bool kPaint, bool kMark>
CHROMBLE_FILL_AVX2_TARGET int take_rightward_avx2(const Match match, const RowPointers row, int x, int end,
                                                  std::uint32_t paint, std::uint32_t mark) {
    const __m256i paint8 = _mm256_set1_epi32(static_cast<int>(paint));
    const __m256i mark8 = _mm256_set1_epi32(static_cast<int>(mark));
    for (; x + 16 <= end; x += 16) {
        prefetch_ahead<Match, kReadLock, kPaint, kMark>(row, x);
        if constexpr (Match::kSeedFirst) {
            const __m256i all = _mm256_and_si256(seed8<Match, kReadLock>(match, row, x),
                                                 seed8<Match, kReadLock>(match, row, x + 8));
            if (_mm256_movemask_epi8(all) == -1) {
                take8<kPaint, kMark>(row, x, paint8, mark8);
                take8<kPaint, kMark>(row, x + 8, paint8, mark8);
                continue;
            }
        }
        const __m256i in0 = inside8<Match, kReadLock>(match, row, x);
        const __m256i in1 = inside8<Match, kReadLock>(match, row, x + 8);
        if (_mm256_movemask_epi8(_mm256_and_si256(in0, in1)) != -1) {
            const unsigned m = lane_bits8(in0) | (lane_bits8(in1) << 8);
            const int run = std::countr_zero(~m);
            take_run<kPaint, kMark>(row, x, x + run, paint, mark);
            return x + run;
        }
        take8<kPaint, kMark>(row, x, paint8, mark8);
        take8<kPaint, kMark>(row, x + 8, paint8, mark8);
    }
    if (x + 8 <= end) {
        const unsigned m = lane_bits8(inside8<Match, kReadLock>(match, row, x));
        if (m != 0xFFu) {
            const int run = std::countr_zero(~m);
            take_run<kPaint, kMark>(row, x, x + run, paint, mark);
            return x + run;
        }
        take8<kPaint, kMark>(row, x, paint8, mark8);
        x += 8;
    }
    if (x + 4 <= end) {
        const __m128i in = inside4<Match, kReadLock>(match, row, x);
        const unsigned m = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(in)));
        const int run = m == 0xFu ? 4 : std::countr_zero(~m);
        take_run<kPaint, kMark>(row, x, x + run, paint, mark);
        x += run;
        if (run < 4) return x;
    }
    for (; x < end && inside_at<Match, kReadLock>(match, row, x); ++x)
        take_run<kPaint, kMark>(row, x, x + 1, paint, mark);
    return x;
}

template <class Match, bool kReadLock>
CHROMBLE_FILL_AVX2_TARGET int start_of_inside_avx2(const Match match, const RowPointers row, int x, int end) {
    for (; x + 16 <= end; x += 16) {
        const unsigned m = lane_bits8(inside8<Match, kReadLock>(match, row, x)) |
                           (lane_bits8(inside8<Match, kReadLock>(match, row, x + 8)) << 8);
        if (m != 0) return x + std::countr_zero(m);
    }
    if (x + 8 <= end) {
        const unsigned m = lane_bits8(inside8<Match, kReadLock>(match, row, x));
        if (m != 0) return x + std::countr_zero(m);
        x += 8;
    }
    while (x < end && !inside_at<Match, kReadLock>(match, row, x)) ++x;
    return x;
}
#endif

// Walks one row at a time: which pixels are part of the region and not yet taken, and taking
// runs of them. Taking paints a pixel (kPaint) and/or marks it in the lock mask (kMark).
// With kReadLock a pixel counts as taken once its lock-mask slot is not zero. Without it the
// caller knows better: either the row has no marks yet, or taken pixels no longer match
// (they were painted another colour). kPath says which row scans run; every path gives the
// same answers.
//
// The loops work on local copies of the row pointers and the match: the byte stores could
// otherwise alias the walker itself, and the compiler would reload them after every store.
template <class Match, FillPath kPath, bool kReadLock, bool kPaint, bool kMark>
class RowWalker {
public:
    // `guide`: the second layer a guided match reads (see GuidedMatch); null for the others.
    RowWalker(const Match& match, const std::uint8_t* source, std::uint8_t* lock, std::uint8_t* target,
              std::uint32_t paint, std::uint32_t mark, int width, int height, const std::uint8_t* guide = nullptr)
        : match_(match),
          source_(source),
          guide_(guide),
          lock_(lock),
          target_(target),
          paint_(paint),
          mark_(mark),
          width_(width),
          height_(height) {}

    // `next`: the row the search will most likely walk after this one; the walk prefetches the
    // rows beyond it in that direction (see prefetch_ahead).
    void select_row(int row, int next) {
        const std::size_t row_bytes = 4 * static_cast<std::size_t>(width_);
        const std::size_t offset = row_bytes * static_cast<std::size_t>(row);
        row_.source = source_ + offset;
        if constexpr (is_guided<Match>) row_.guide = guide_ + offset;
        if constexpr (kReadLock || kMark) row_.lock = lock_ + offset;
        if constexpr (kPaint) row_.target = target_ + offset;
        const int ahead = std::clamp(row + (next - row) * kPrefetchRows, 0, height_ - 1);
        row_.ahead = next >= 0 && next < height_ ? static_cast<std::ptrdiff_t>(row_bytes) * (ahead - row) : 0;
    }

    bool inside(int x) const { return inside_at<Match, kReadLock>(match_, row_, x); }

    // Takes columns [left, end).
    void take(int left, int end) { take_run<kPaint, kMark>(row_, left, end, paint_, mark_); }

    // Takes columns from x on while they are inside, stopping at end; returns the first column
    // not taken. Testing and taking in one pass keeps each pixel's cache line touched once.
    int take_rightward(int x, int end) {
        const Match match = match_;
        const RowPointers row = row_;
        const std::uint32_t paint = paint_;
        const std::uint32_t mark = mark_;
#if CHROMBLE_FILL_AVX2
        if constexpr (kPath == FillPath::avx2) {
            return take_rightward_avx2<Match, kReadLock, kPaint, kMark>(match, row, x, end, paint, mark);
        }
#endif
#if CHROMBLE_FILL_SSE2
        if constexpr (kPath != FillPath::portable) {
            const __m128i paint4 = _mm_set1_epi32(static_cast<int>(paint));
            const __m128i mark4 = _mm_set1_epi32(static_cast<int>(mark));
            for (; x + 16 <= end; x += 16) {
                prefetch_ahead<Match, kReadLock, kPaint, kMark>(row, x);
                if constexpr (Match::kSeedFirst) {
                    if (all_seed16(match, row, x)) {
                        take4(row, x, paint4, mark4);
                        take4(row, x + 4, paint4, mark4);
                        take4(row, x + 8, paint4, mark4);
                        take4(row, x + 12, paint4, mark4);
                        continue;
                    }
                }
                const __m128i in0 = inside_lanes(match, row, x);
                const __m128i in1 = inside_lanes(match, row, x + 4);
                const __m128i in2 = inside_lanes(match, row, x + 8);
                const __m128i in3 = inside_lanes(match, row, x + 12);
                const __m128i all = _mm_and_si128(_mm_and_si128(in0, in1), _mm_and_si128(in2, in3));
                if (_mm_movemask_epi8(all) != 0xFFFF) {
                    const unsigned m = lane_bits(in0) | (lane_bits(in1) << 4) | (lane_bits(in2) << 8) |
                                       (lane_bits(in3) << 12);
                    const int run = std::countr_zero(~m);
                    take_run<kPaint, kMark>(row, x, x + run, paint, mark);
                    return x + run;
                }
                take4(row, x, paint4, mark4);
                take4(row, x + 4, paint4, mark4);
                take4(row, x + 8, paint4, mark4);
                take4(row, x + 12, paint4, mark4);
            }
            for (; x + 4 <= end; x += 4) {
                const unsigned m = lane_bits(inside_lanes(match, row, x));
                if (m != 0xFu) {
                    const int run = std::countr_zero(~m);
                    take_run<kPaint, kMark>(row, x, x + run, paint, mark);
                    return x + run;
                }
                take4(row, x, paint4, mark4);
            }
            for (; x < end && inside_at<Match, kReadLock>(match, row, x); ++x)
                take_run<kPaint, kMark>(row, x, x + 1, paint, mark);
            return x;
        }
#endif
        // Large areas are plain seed colour: take them sixteen pixels at a time, and test pixel
        // by pixel only around anything else. Taking each block as it is tested, rather than
        // the whole run afterwards, passes over the row once (bench: fill/*/blank/ours-portable).
        for (;;) {
            while (x + 16 <= end && plain16(match, row, x)) {
                prefetch_ahead<Match, kReadLock, kPaint, kMark>(row, x);
                take16(row, x, paint, mark);
                x += 16;
            }
            const int start = x;
            const int stop = x + 16 < end ? x + 16 : end;
            while (x < stop && inside_at<Match, kReadLock>(match, row, x)) ++x;
            take_run<kPaint, kMark>(row, start, x, paint, mark);
            if (x < stop || x == end) break;
        }
        return x;
    }

    // The first column in [x, end) that is inside, or end.
    int start_of_inside(int x, int end) const {
        const Match match = match_;
        const RowPointers row = row_;
#if CHROMBLE_FILL_AVX2
        if constexpr (kPath == FillPath::avx2) return start_of_inside_avx2<Match, kReadLock>(match, row, x, end);
#endif
#if CHROMBLE_FILL_SSE2
        if constexpr (kPath != FillPath::portable) {
            for (; x + 8 <= end; x += 8) {
                const unsigned m =
                    lane_bits(inside_lanes(match, row, x)) | (lane_bits(inside_lanes(match, row, x + 4)) << 4);
                if (m != 0) return x + std::countr_zero(m);
            }
            if (x + 4 <= end) {
                const unsigned m = lane_bits(inside_lanes(match, row, x));
                if (m != 0) return x + std::countr_zero(m);
                x += 4;
            }
        }
#endif
        while (x < end && !inside_at<Match, kReadLock>(match, row, x)) ++x;
        return x;
    }

    // For an inside column x: the smallest column l with every column of [l, x] inside. Runs
    // reach left past a stretch by a few pixels at most, so four a step is enough.
    int start_of_run_through(int x) const {
        const Match match = match_;
        const RowPointers row = row_;
        int i = x - 1;  // the next column to look at, going left
#if CHROMBLE_FILL_SSE2
        if constexpr (kPath != FillPath::portable) {
            for (; i >= 3; i -= 4) {
                const unsigned m = lane_bits(inside_lanes(match, row, i - 3));
                if (m != 0xFu) return i - 3 + (32 - std::countl_zero(~m & 0xFu));
            }
        }
#endif
        while (i >= 0 && inside_at<Match, kReadLock>(match, row, i)) --i;
        return i + 1;
    }

private:
    // Takes columns x .. x + 15 with fixed-size copies, which compilers make wide stores.
    static void take16(const RowPointers& row, int x, std::uint32_t paint, std::uint32_t mark) {
        const auto put16 = [](std::uint8_t* at, std::uint32_t value) {
            const std::uint32_t four[4] = {value, value, value, value};
            for (int i = 0; i < 4; ++i) std::memcpy(at + 16 * i, four, 16);
        };
        if constexpr (kPaint) put16(row.target + 4 * x, paint);
        if constexpr (kMark) put16(row.lock + 4 * x, mark);
    }

    // Whether columns x .. x + 15 are all plain seed colour (in the guide too) and not taken.
    static bool plain16(const Match& match, const RowPointers& row, int x) {
        if (!all16(row.source + 4 * x, match.seed)) return false;
        if constexpr (is_guided<Match>) {
            if (!all16(row.guide + 4 * x, match.guide_seed)) return false;
        }
        if constexpr (kReadLock) {
            if (!all16(row.lock + 4 * x, 0)) return false;
        }
        return true;
    }

#if CHROMBLE_FILL_SSE2
    static __m128i inside_lanes(const Match& match, const RowPointers& row, int x) {
        return inside4<Match, kReadLock>(match, row, x);
    }
    // Whether columns x .. x + 15 all have exactly the seed colour (and are not taken).
    static bool all_seed16(const Match& match, const RowPointers& row, int x) {
        const auto seed_lanes = [&](int at) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.source + 4 * at));
            __m128i in = _mm_cmpeq_epi32(pixels, match.seed4);
            if constexpr (is_guided<Match>) {
                const __m128i guide = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.guide + 4 * at));
                in = _mm_and_si128(in, _mm_cmpeq_epi32(guide, match.guide4));
            }
            if constexpr (kReadLock) {
                const __m128i lock = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.lock + 4 * at));
                in = _mm_and_si128(in, _mm_cmpeq_epi32(lock, _mm_setzero_si128()));
            }
            return in;
        };
        const __m128i all = _mm_and_si128(_mm_and_si128(seed_lanes(x), seed_lanes(x + 4)),
                                          _mm_and_si128(seed_lanes(x + 8), seed_lanes(x + 12)));
        return _mm_movemask_epi8(all) == 0xFFFF;
    }
    static unsigned lane_bits(__m128i lanes) {
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(lanes)));
    }
    static void take4(const RowPointers& row, int x, __m128i paint4, __m128i mark4) {
        if constexpr (kPaint) _mm_storeu_si128(reinterpret_cast<__m128i*>(row.target + 4 * x), paint4);
        if constexpr (kMark) _mm_storeu_si128(reinterpret_cast<__m128i*>(row.lock + 4 * x), mark4);
    }
#endif

    const Match match_;
    const std::uint8_t* source_;
    const std::uint8_t* guide_;
    std::uint8_t* lock_;
    std::uint8_t* target_;
    std::uint32_t paint_;
    std::uint32_t mark_;
    int width_;
    int height_;
    RowPointers row_;
};

}  // namespace chromble::canvas::fill
