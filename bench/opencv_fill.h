#pragma once
// The peer fill: OpenCV's cv::floodFill doing the job of one of our region operations on the
// same canvas, 4-connected, from the same seed.
//
// cv::floodFill takes 1- or 3-channel pictures only, so:
//   exact tests     the RGBA buffer itself is seen as one 32-bit channel (zero diffs: equal in
//                   all four bytes), in place;
//   threshold tests a 3-channel copy made outside the timing, FLOODFILL_FIXED_RANGE with the
//                   threshold as both diffs. The copy drops a channel that is the same over
//                   the whole picture (alpha of the canvas, red of a black-on-transparent
//                   outline), so it decides exactly what the four channels would.
//   mask searches   FLOODFILL_MASK_ONLY into an 8-bit mask whose last marks are zeroed first
//                   (timed, as our lock mask's marked rows are), then the found area is
//                   painted into the canvas with setTo; both only over the rectangle
//                   floodFill reports, so small areas cost what small areas should.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_pictures.h"
#include "canvas/region_fill.h"

namespace chromble::bench {

class OpenCvFill {
public:
    // Prepares the peer for `operation` on `scene`. Supported: FloodFill,
    // FloodFillWithTreshold, FloodFillMaskOnly, FloodFillMaskOnlyWithThreshold, LockAreaFill.
    OpenCvFill(canvas::RegionOperation operation, const FillScene& scene, const canvas::FillSettings& settings);
    ~OpenCvFill();
    OpenCvFill(const OpenCvFill&) = delete;
    OpenCvFill& operator=(const OpenCvFill&) = delete;

    // Puts back the starting pixels (not timed).
    void restore();
    // The fill; returns the number of pixels OpenCV reports as filled.
    std::size_t run();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// True when the 3-channel copies can stand for the four channels of `bytes`: some channel
// is constant over the whole picture.
bool has_constant_channel(const std::vector<std::uint8_t>& bytes);

}  // namespace chromble::bench
