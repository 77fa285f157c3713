// Where a tap on an outline fills: the search for the nearest clear pixel of the outline layer,
// once per tap that lands on a line. Its worst case is a tap on lines alone, where every pixel
// within reach is looked at and none is clear.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_names.h"
#include "canvas/fill_seed.h"

namespace chromble::bench {

namespace {

constexpr int kWidth = 580, kHeight = 781, kReach = 40;

void fill_seed(benchmark::State& state, bool clear_nearby) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    for (std::size_t i = 3; i < mask.size(); i += 4) mask[i] = 255;  // lines everywhere
    if (clear_nearby) mask[4 * (static_cast<std::size_t>(kHeight / 2 + 6) * kWidth + kWidth / 2 + 5) + 3] = 0;
    const canvas::ConstPixelView view{mask.data(), kWidth, kHeight};
    for (auto _ : state) benchmark::DoNotOptimize(canvas::nearest_clear_seed(view, kWidth / 2, kHeight / 2, kReach));
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kFillSeedName, fill_seed, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(kFillSeedName) + "/near").c_str(), fill_seed, true)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
