// The window present's per-row work: a 1280 x 800 frame copied into a BGRA window surface,
// red and blue swapped, beside a plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_names.h"
#include "engine/render/red_blue_swap.h"

namespace chromble::bench {

namespace {

constexpr std::size_t kPixels = 1280 * 800;

void present_swap(benchmark::State& state) {
    std::vector<std::uint8_t> frame(4 * kPixels, 7), surface(4 * kPixels, 0);
    for (auto _ : state) {
        engine::copy_swapping_red_blue(frame.data(), surface.data(), kPixels);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}

void present_memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> frame(4 * kPixels, 7), surface(4 * kPixels, 0);
    for (auto _ : state) {
        std::memcpy(surface.data(), frame.data(), surface.size());
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kPresentSwapName, present_swap)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kPresentCopyName, present_memcpy)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
