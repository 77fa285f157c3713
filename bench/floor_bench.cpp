// Floors: the cost of touching the whole canvas buffer once, the physical limit every
// full-canvas operation is divided by.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_names.h"
#include "bench/bench_pictures.h"

namespace chromble::bench {

namespace {

void floor_memset(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(kCanvasBytes, 1);
    for (auto _ : state) {
        std::memset(buffer.data(), 0, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

// Timed call by call as the cold fills are (fill_bench.cpp), so that the two compare alike.
void floor_memset_cold(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(kCanvasBytes, 1);
    for (auto _ : state) {
        flush_caches({{buffer.data(), buffer.size()}});
        state.SetIterationTime(seconds_of([&] {
            std::memset(buffer.data(), 0, buffer.size());
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }));
    }
}

void floor_memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> from(kCanvasBytes, 1);
    std::vector<std::uint8_t> to(kCanvasBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark(kMemsetName, floor_memset)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kMemsetColdName, floor_memset_cold)
        ->UseManualTime()
        ->Iterations(30)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kMemcpyName, floor_memcpy)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
