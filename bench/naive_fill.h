#pragma once
// The baseline a first version of the canvas would have: the region search written literally
// as a two-queue breadth-first walk, pixel by pixel and channel by channel, with a freshly
// allocated zeroed lock mask on every call that marks. Only the benchmarks use it, to show
// what the span search in canvas/region_fill.h buys.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "canvas/pixel_view.h"
#include "canvas/region_fill.h"

namespace chromble::bench {

// Runs `operation` the plain way. Buffers and settings as for canvas::RegionFill; the lock
// mask is replaced by a new zeroed vector (except for FloodFill). The caller passes a seed on
// the canvas. Returns the number of pixels painted or marked (0 for a refused or lone seed).
std::size_t naive_fill(canvas::RegionOperation operation, canvas::PixelView pixels, canvas::ConstPixelView mask,
                       std::vector<std::uint8_t>& lockMask, int x, int y, const canvas::FillSettings& settings);

}  // namespace chromble::bench
