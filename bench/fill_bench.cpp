// Fills: each of our fills and the lock area, against OpenCV and the plain queue walk, on
// the same starting pixels and seed; on the whole canvas also on the SSE2 and the portable
// row scans ("ours-sse2", "ours-portable"), which processors without AVX2 and ARM builds run,
// and with cold caches ("ours-cold": before each fill 64 MB written and the fill's buffers
// evicted, as between two taps). Each iteration puts the starting pixels back outside the
// timed region, so every timed fill does the whole job again.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "bench/naive_fill.h"
#include "bench/opencv_fill.h"
#include "canvas/region_fill.h"

namespace chromble::bench {

namespace {

using canvas::FillResult;
using canvas::RegionOperation;

constexpr RegionOperation kOperations[] = {
    RegionOperation::FloodFill,
    RegionOperation::FloodFillWithTreshold,
    RegionOperation::FloodFillMaskOnly,
    RegionOperation::FloodFillMaskOnlyWithThreshold,
    RegionOperation::FloodFillMaskAndPixels,
    RegionOperation::LockAreaFill,
};

// One contender set up on one scene: restore() is not timed, run() is, and returns how many
// pixels it painted or marked. make_cold() (ours only) evicts every buffer run() touches.
struct Contender {
    std::function<void()> restore;
    std::function<std::size_t()> run;
    std::function<void()> make_cold;
};

// Ours on the given row path (see canvas::FillPath); "ours" is the path the canvas picks.
Contender ours_on(canvas::FillPath path, RegionOperation op, const FillScene& s, const canvas::FillSettings& settings) {
    struct State {
        canvas::RegionFill fill;
        std::vector<std::uint8_t> pixels;
        std::vector<std::uint8_t> lock;
    };
    auto st = std::make_shared<State>();
    st->pixels = s.pixels;
    st->fill.AdoptLockMask(&st->lock);  // as the canvas does with its own lock mask
    if (!st->fill.UsePath(path)) return {[] {}, nullptr, nullptr};
    return {
        [st, &s] { std::memcpy(st->pixels.data(), s.pixels.data(), s.pixels.size()); },
        [st, &s, op, settings] {
            const canvas::FillBuffers buffers{view(st->pixels), const_view(s.mask), &st->lock};
            // The area is counted once outside the timing (count_ours); here only the result.
            return static_cast<std::size_t>(st->fill.Run(op, buffers, s.seed.x, s.seed.y, settings));
        },
        [st, &s] {
            flush_caches({{st->pixels.data(), st->pixels.size()},
                          {s.mask.data(), s.mask.size()},
                          {st->lock.data(), st->lock.size()}});
        },
    };
}

Contender ours(RegionOperation op, const FillScene& s, const canvas::FillSettings& settings) {
    return ours_on(canvas::BestFillPath(), op, s, settings);
}
Contender ours_sse2(RegionOperation op, const FillScene& s, const canvas::FillSettings& settings) {
    return ours_on(canvas::FillPath::sse2, op, s, settings);
}
Contender ours_portable(RegionOperation op, const FillScene& s, const canvas::FillSettings& settings) {
    return ours_on(canvas::FillPath::portable, op, s, settings);
}

// What ours painted or marked, counted from the buffers after one run.
std::size_t count_ours(RegionOperation op, const FillScene& s, const canvas::FillSettings& settings) {
    canvas::RegionFill fill;
    std::vector<std::uint8_t> pixels = s.pixels;
    std::vector<std::uint8_t> lock;
    const canvas::FillBuffers buffers{view(pixels), const_view(s.mask), &lock};
    if (fill.Run(op, buffers, s.seed.x, s.seed.y, settings) != FillResult::Filled) return 0;
    std::size_t n = 0;
    if (op == RegionOperation::FloodFill) {
        for (std::size_t i = 0; i < pixels.size(); i += 4) n += std::memcmp(&pixels[i], &s.pixels[i], 4) != 0;
    } else {
        for (std::size_t i = 0; i < lock.size(); i += 4) n += lock[i] == 1;
    }
    return n;
}

Contender opencv(RegionOperation op, const FillScene& s, const canvas::FillSettings& settings) {
    auto peer = std::make_shared<OpenCvFill>(op, s, settings);
    return {[peer] { peer->restore(); }, [peer] { return peer->run(); }, nullptr};
}

Contender naive(RegionOperation op, const FillScene& s, const canvas::FillSettings& settings) {
    struct State {
        std::vector<std::uint8_t> pixels;
        std::vector<std::uint8_t> lock;
    };
    auto st = std::make_shared<State>();
    st->pixels = s.pixels;
    return {
        [st, &s] { std::memcpy(st->pixels.data(), s.pixels.data(), s.pixels.size()); },
        [st, &s, op, settings] {
            return naive_fill(op, view(st->pixels), const_view(s.mask), st->lock, s.seed.x, s.seed.y, settings);
        },
        nullptr,
    };
}

// Ours, the naive walk and OpenCV must find the same area. A lone pixel is the one known
// difference: our rule leaves it unpainted, OpenCV always paints its seed.
std::string check_counts(RegionOperation op, const FillScene& s, const canvas::FillSettings& settings) {
    const std::size_t mine = count_ours(op, s, settings);
    Contender n = naive(op, s, settings);
    n.restore();
    const std::size_t plain = n.run();
    Contender cv = opencv(op, s, settings);
    cv.restore();
    const std::size_t peer = cv.run();
    const std::size_t peer_expected = mine == 0 ? 1 : mine;
    if (mine != plain || peer != peer_expected || (s.area > 1 && mine != s.area)) {
        return "pixel counts differ: ours " + std::to_string(mine) + ", naive " + std::to_string(plain) +
               ", OpenCV " + std::to_string(peer) + ", area " + std::to_string(s.area);
    }
    return {};
}

void run_fill(benchmark::State& state, const Contender& c, const std::string& count_error, bool cold = false) {
    if (!count_error.empty()) {
        state.SkipWithError(count_error.c_str());
        return;
    }
    if (!c.run) {
        state.SkipWithError("this processor cannot run that row path");
        return;
    }
    for (auto _ : state) {
        c.restore();
        if (cold) c.make_cold();
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds_of([&] {
            std::size_t n = c.run();
            benchmark::DoNotOptimize(n);
            benchmark::ClobberMemory();
        }));
    }
}

// Fixed iteration counts: the untimed restore costs a buffer copy (tens of µs), so letting the
// library aim at a minimum of measured time would run the fastest fills (a lone pixel, well
// under a µs) hundreds of thousands of times. About 0.05 to 0.2 s of work per repetition.
benchmark::IterationCount iterations_for(std::string_view scene_name, std::string_view who) {
    if (scene_name == "one_pixel") return 1000;
    if (who == "naive") return scene_name == "mid" ? 100 : 10;
    if (who == "opencv") return scene_name == "mid" ? 500 : 100;
    if (who == "ours-portable") return 100;
    if (who == "ours-cold") return 30;
    return 500;
}

const bool registered = [] {
    const canvas::FillSettings settings;  // the canvas defaults: red, threshold 128, black allowed
    for (RegionOperation op : kOperations) {
        for (const char* scene_name : {"blank", "mid", "largest", "one_pixel"}) {
            const std::string op_name(canvas::to_string(op));
            // Pictures and counts are made when the benchmark first runs, not at start-up.
            auto checked = std::make_shared<std::string>();
            auto done = std::make_shared<bool>(false);
            const auto check_once = [=] {
                if (!*done) {
                    *checked = check_counts(op, scene(scene_name), settings);
                    *done = true;
                }
                return *checked;
            };
            using Maker = Contender (*)(RegionOperation, const FillScene&, const canvas::FillSettings&);
            // The row paths other than the best one, on the whole canvas only: what a processor
            // without AVX2, or an ARM build, would take.
            const bool whole = std::string_view(scene_name) == "blank";
            const std::pair<const char*, Maker> contenders[] = {{"ours", ours},
                                                                {"opencv", opencv},
                                                                {"naive", naive},
                                                                {"ours-sse2", whole ? ours_sse2 : nullptr},
                                                                {"ours-portable", whole ? ours_portable : nullptr},
                                                                {"ours-cold", whole ? ours : nullptr}};
            for (const auto& [who, make] : contenders) {
                if (make == nullptr) continue;
                benchmark::RegisterBenchmark(fill_name(op_name, scene_name, who).c_str(),
                                             [=](benchmark::State& state) {
                                                 const std::string error = check_once();
                                                 const Contender c = make(op, scene(scene_name), settings);
                                                 run_fill(state, c, error, std::string_view(who) == "ours-cold");
                                             })
                    ->UseManualTime()
                    ->Iterations(iterations_for(scene_name, who))
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    return true;
}();

}  // namespace

}  // namespace chromble::bench
