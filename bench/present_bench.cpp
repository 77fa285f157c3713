// The window present's per-pixel work for a 1280 x 800 frame. Frames are drawn in the window
// surface itself, so what is left is turning each shaded pixel to BGRA where it lies (the
// present then only tells the window system the changed rectangles); beside it the copy into
// a surface a frame could not be drawn in, and a plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_names.h"
#include "engine/render/red_blue_swap.h"

namespace chromble::bench {

namespace {

constexpr std::size_t kPixels = 1280 * 800;

void present_in_place(benchmark::State& state) {
    std::vector<std::uint8_t> surface(4 * kPixels, 7);
    for (auto _ : state) {
        engine::copy_swapping_red_blue(surface.data(), surface.data(), kPixels);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}

void present_copy_swap(benchmark::State& state) {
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
    benchmark::RegisterBenchmark(kPresentSwapName, present_in_place)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kPresentCopySwapName, present_copy_swap)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kPresentCopyName, present_memcpy)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
