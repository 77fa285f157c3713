#pragma once
// Live heap bytes over a run, sampled now and then. The means of the first and the last tenth
// show how the run moved; a leak shows best in the high-water marks: the last tenth's peak over
// the first half's, which a run that keeps visiting the same screens does not exceed (the
// heaviest screen has been open by then), while a leak keeps raising it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soak {

// Bytes the program holds on the heap now: the sanitizer allocator's own count in a
// sanitizer build, malloc's otherwise.
std::size_t heap_bytes();

class HeapWatch {
public:
    explicit HeapWatch(std::size_t expected_samples) { samples_.reserve(expected_samples + 16); }
    void sample() {
        if (samples_.size() < samples_.capacity()) samples_.push_back(heap_bytes());
    }
    std::size_t samples() const { return samples_.size(); }
    // Mean of the first and of the last tenth (at least one sample each).
    double first_tenth() const;
    double last_tenth() const;
    // Highest sample of the first half and of the last tenth.
    std::size_t first_half_peak() const;
    std::size_t last_tenth_peak() const;
    std::size_t peak() const;

private:
    std::vector<std::size_t> samples_;
};

}  // namespace soak
