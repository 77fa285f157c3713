#pragma once
// The pictures every contender is measured on: a 580 x 781 canvas, blank, holding an outline
// picture, or holding one lone pixel, each with the seed to fill from.
//
// The outline picture is the real one from the asset tree when it is there
// (assets/Drawings/1/1.png, built by scripts/content); otherwise a page-like outline is drawn
// procedurally, and `source` says so.

#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/pixel_view.h"
#include "engine/math/color.h"

namespace chromble::bench {

inline constexpr int kCanvasWidth = 580;
inline constexpr int kCanvasHeight = 781;
inline constexpr std::size_t kCanvasBytes = std::size_t{4} * kCanvasWidth * kCanvasHeight;

inline constexpr engine::Color32 kPaint{255, 0, 0, 255};   // the canvas's default paint colour
inline constexpr engine::Color32 kWhite{255, 255, 255, 255};  // the canvas's clear colour

struct Seed {
    int x = 0;
    int y = 0;
};

// One starting state of a fill: the painted canvas, the mask layer and where the tap lands.
// `pixels` and `mask` have the same areas: pixels is the mask flattened onto the clear colour.
struct FillScene {
    std::string name;            // "blank", "mid", "largest", "one_pixel"
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> mask;
    Seed seed;
    std::size_t area = 0;        // pixels in the seed's exact-colour 4-connected area
};

struct BenchPictures {
    std::string source;          // e.g. "assets/Drawings/1/1.png" or "procedural (no assets)"
    std::vector<FillScene> scenes;
    std::size_t area_count = 0;  // areas of the outline picture (its background colour, 4-connected)
};

// The four scenes, built on first use.
const BenchPictures& bench_pictures();

// The scene with that name; aborts with a message when there is none (a bench bug).
const FillScene& scene(const std::string& name);

canvas::PixelView view(std::vector<std::uint8_t>& bytes);
canvas::ConstPixelView const_view(const std::vector<std::uint8_t>& bytes);

// A buffer that a cold figure touches.
struct Touched {
    const void* data = nullptr;
    std::size_t size = 0;
};

// Makes what a figure then touches come cold from memory, as in the app between two taps:
// writes 64 MB of other memory, then (on x86) evicts each `touched` buffer from every cache,
// line by line. The write alone does not do it here: a memset that large streams past the
// caches, so much of the buffers stayed cached, and how much depended on what the rest of the
// machine was doing (a 1.8 MB buffer read back after it took 21 µs, against 17 µs hot and
// 46 µs after the eviction). Not timed by the callers.
void flush_caches(std::initializer_list<Touched> touched);

// The wall time of one call, for the figures that time each call themselves (UseManualTime).
template <class Call>
double seconds_of(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(stop - start).count();
}

// The asset tree: $CHROMBLE_SOURCE_DIR/assets, else the source tree the bench was built from.
std::string asset_root();

}  // namespace chromble::bench
