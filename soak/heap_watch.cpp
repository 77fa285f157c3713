/*
 * Reads the live heap size and condenses the collected samples into means and peaks. The
 * statistics rely on samples_ staying in the order taken, since position stands for time.
 */
#include "soak/heap_watch.h"

#include <algorithm>
#include <numeric>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif

#if defined(SOAK_ASAN)
// The sanitizer runtime's count of live heap bytes (declared here: GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace soak {

std::size_t heap_bytes() {
#if defined(SOAK_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = mallinfo2();
    // Adds blocks in use inside the arenas to those mapped separately; either figure alone would
    // miss part of the heap.
    return m.uordblks + m.hblkhd;
#endif
}

namespace {
double mean(std::vector<std::size_t>::const_iterator from, std::vector<std::size_t>::const_iterator to) {
    if (from == to) return 0.0;
    // The 0.0 start value makes the sum run in double rather than in integers.
    return std::accumulate(from, to, 0.0) / static_cast<double>(to - from);
}
// Rounds down but never below 1: 9 samples give 1, 25 give 2. Callers cap it at the sample count,
// so no samples means an empty range.
std::size_t tenth(std::size_t n) { return std::max<std::size_t>(1, n / 10); }
}  // namespace

double HeapWatch::first_tenth() const {
    return mean(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(std::min(tenth(samples_.size()), samples_.size())));
}

double HeapWatch::last_tenth() const {
    return mean(samples_.end() - static_cast<std::ptrdiff_t>(std::min(tenth(samples_.size()), samples_.size())), samples_.end());
}

std::size_t HeapWatch::first_half_peak() const {
    if (samples_.empty()) return 0;
    // The half rounds up: of 5 samples the first 3 count, and a single sample is included.
    return *std::max_element(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>((samples_.size() + 1) / 2));
}

std::size_t HeapWatch::last_tenth_peak() const {
    if (samples_.empty()) return 0;
    return *std::max_element(samples_.end() - static_cast<std::ptrdiff_t>(std::min(tenth(samples_.size()), samples_.size())),
                             samples_.end());
}

std::size_t HeapWatch::peak() const { return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end()); }

}  // namespace soak
