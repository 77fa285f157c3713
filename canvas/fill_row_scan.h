#pragma once
// Row scanning for the region fills: where a run of pixels that match the seed (and are not yet
// marked) begins and ends, and writing a run. Four pixels at a time with SSE2 where the target
// has it; the portable path does one pixel at a time and is what ARM builds use. Defining
// CHROMBLE_FILL_PORTABLE forces the portable path so that tests can check it on any machine.
// Internal to the fill code.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if !defined(CHROMBLE_FILL_PORTABLE) && (defined(__SSE2__) || defined(_M_X64))
#define CHROMBLE_FILL_SSE2 1
#include <emmintrin.h>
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

inline unsigned byte_distance(std::uint32_t a, std::uint32_t b, int shift) {
    const int x = static_cast<int>((a >> shift) & 0xFFu);
    const int y = static_cast<int>((b >> shift) & 0xFFu);
    return static_cast<unsigned>(x > y ? x - y : y - x);
}

#if CHROMBLE_FILL_SSE2
inline __m128i byte_distance4(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}
#endif

// Every channel equal to the seed's.
struct ExactMatch {
    explicit ExactMatch(std::uint32_t seed_) : seed(seed_) {
#if CHROMBLE_FILL_SSE2
        seed4 = _mm_set1_epi32(static_cast<int>(seed));
#endif
    }
    bool test(std::uint32_t v) const { return v == seed; }
#if CHROMBLE_FILL_SSE2
    // All ones in each 32-bit lane that matches.
    __m128i test4(__m128i v) const { return _mm_cmpeq_epi32(v, seed4); }
    __m128i seed4;
#endif
    std::uint32_t seed;
};

// Every channel within `threshold` of the seed's.
struct NearMatch {
    NearMatch(std::uint32_t seed_, std::uint8_t threshold_) : seed(seed_), threshold(threshold_) {
#if CHROMBLE_FILL_SSE2
        seed4 = _mm_set1_epi32(static_cast<int>(seed));
        threshold4 = _mm_set1_epi8(static_cast<char>(threshold));
#endif
    }
    bool test(std::uint32_t v) const {
        for (int shift = 0; shift < 32; shift += 8) {
            if (byte_distance(v, seed, shift) > threshold) return false;
        }
        return true;
    }
#if CHROMBLE_FILL_SSE2
    __m128i test4(__m128i v) const {
        const __m128i over = _mm_subs_epu8(byte_distance4(v, seed4), threshold4);
        return _mm_cmpeq_epi32(over, _mm_setzero_si128());
    }
    __m128i seed4;
    __m128i threshold4;
#endif
    std::uint32_t seed;
    unsigned threshold;
};

// Every channel within `threshold` of the seed's or of the paint colour's, decided channel by
// channel. A threshold of 0 makes it "equal to the seed's or the paint colour's".
struct NearSeedOrPaintMatch {
    NearSeedOrPaintMatch(std::uint32_t seed_, std::uint32_t paint_, std::uint8_t threshold_)
        : seed(seed_), paint(paint_), threshold(threshold_) {
#if CHROMBLE_FILL_SSE2
        seed4 = _mm_set1_epi32(static_cast<int>(seed));
        paint4 = _mm_set1_epi32(static_cast<int>(paint));
        threshold4 = _mm_set1_epi8(static_cast<char>(threshold));
#endif
    }
    bool test(std::uint32_t v) const {
        for (int shift = 0; shift < 32; shift += 8) {
            if (byte_distance(v, seed, shift) > threshold && byte_distance(v, paint, shift) > threshold) {
                return false;
            }
        }
        return true;
    }
#if CHROMBLE_FILL_SSE2
    __m128i test4(__m128i v) const {
        const __m128i nearest = _mm_min_epu8(byte_distance4(v, seed4), byte_distance4(v, paint4));
        return _mm_cmpeq_epi32(_mm_subs_epu8(nearest, threshold4), _mm_setzero_si128());
    }
    __m128i seed4;
    __m128i paint4;
    __m128i threshold4;
#endif
    std::uint32_t seed;
    std::uint32_t paint;
    unsigned threshold;
};

// Answers "is this pixel of the current row part of the region and not yet taken?" for runs of
// columns. With kUseLock a pixel is taken once its lock-mask slot is not zero; without it the
// caller relies on taken pixels no longer matching (they were painted another colour).
template <class Match, bool kUseLock>
class RowScanner {
public:
    RowScanner(const Match& match, const std::uint8_t* source, const std::uint8_t* lock, int width)
        : match_(match), source_(source), lock_(lock), width_(width) {}

    void select_row(int row) {
        const std::size_t offset = 4 * static_cast<std::size_t>(width_) * static_cast<std::size_t>(row);
        row_source_ = source_ + offset;
        if constexpr (kUseLock) row_lock_ = lock_ + offset;
    }

    bool inside(int x) const {
        if constexpr (kUseLock) {
            if (load_pixel(row_lock_ + 4 * x) != 0) return false;
        }
        return match_.test(load_pixel(row_source_ + 4 * x));
    }

    // The first column in [x, end) that is not inside, or end.
    int end_of_inside(int x, int end) const {
#if CHROMBLE_FILL_SSE2
        for (; x + 8 <= end; x += 8) {
            const unsigned m = inside4(x) | (inside4(x + 4) << 4);
            if (m != 0xFFu) return x + std::countr_zero(~m);
        }
        if (x + 4 <= end) {
            const unsigned m = inside4(x);
            if (m != 0xFu) return x + std::countr_zero(~m);
            x += 4;
        }
#endif
        while (x < end && inside(x)) ++x;
        return x;
    }

    // The first column in [x, end) that is inside, or end.
    int start_of_inside(int x, int end) const {
#if CHROMBLE_FILL_SSE2
        for (; x + 8 <= end; x += 8) {
            const unsigned m = inside4(x) | (inside4(x + 4) << 4);
            if (m != 0) return x + std::countr_zero(m);
        }
        if (x + 4 <= end) {
            const unsigned m = inside4(x);
            if (m != 0) return x + std::countr_zero(m);
            x += 4;
        }
#endif
        while (x < end && !inside(x)) ++x;
        return x;
    }

    // For an inside column x: the smallest column l with every column of [l, x] inside.
    int start_of_run_through(int x) const {
        int i = x - 1;  // the next column to look at, going left
#if CHROMBLE_FILL_SSE2
        for (; i >= 3; i -= 4) {
            const unsigned m = inside4(i - 3);
            if (m != 0xFu) return i - 3 + (32 - std::countl_zero(~m & 0xFu));
        }
#endif
        while (i >= 0 && inside(i)) --i;
        return i + 1;
    }

private:
#if CHROMBLE_FILL_SSE2
    // Bit k set when column x + k is inside.
    unsigned inside4(int x) const {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row_source_ + 4 * x));
        __m128i in = match_.test4(pixels);
        if constexpr (kUseLock) {
            const __m128i lock = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row_lock_ + 4 * x));
            in = _mm_and_si128(in, _mm_cmpeq_epi32(lock, _mm_setzero_si128()));
        }
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(in)));
    }
#endif

    const Match& match_;
    const std::uint8_t* source_;
    const std::uint8_t* lock_;
    int width_;
    const std::uint8_t* row_source_ = nullptr;
    const std::uint8_t* row_lock_ = nullptr;
};

// Writes `value` into `count` consecutive 4-byte slots starting at `at`.
inline void fill_run(std::uint8_t* at, int count, std::uint32_t value) {
#if CHROMBLE_FILL_SSE2
    const __m128i value4 = _mm_set1_epi32(static_cast<int>(value));
    for (; count >= 4; count -= 4, at += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value4);
#endif
    for (; count > 0; --count, at += 4) std::memcpy(at, &value, 4);
}

}  // namespace chromble::canvas::fill
