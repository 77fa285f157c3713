// Once a RegionFill has worked on a canvas, further fills of every kind allocate nothing: the
// work list and the lock mask are reused. Counted by replacing the global allocation functions
// in this test program only.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "canvas/region_fill.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace chromble::canvas {
namespace {

TEST(RegionFillAllocation, NoneOnceWarm) {
    const int w = 97, h = 61;
    std::vector<std::uint8_t> pixels(4 * w * h, 255), mask(4 * w * h, 0), lock;
    // Walls with gaps, so the searches turn back on themselves and queue many stretches.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((x % 6 == 3 && y % 9 != 0) || (y % 7 == 2 && x % 11 != 5)) {
                pixels[4 * (w * y + x)] = pixels[4 * (w * y + x) + 1] = pixels[4 * (w * y + x) + 2] = 0;
                mask[4 * (w * y + x) + 3] = 255;
            }
        }
    }
    RegionFill fill;
    FillSettings settings;
    const FillBuffers buffers{PixelView{pixels.data(), w, h}, ConstPixelView{mask.data(), w, h}, &lock};
    const RegionOperation operations[] = {
        RegionOperation::FloodFill,           RegionOperation::FloodFillWithTreshold,
        RegionOperation::FloodFillMaskOnly,   RegionOperation::FloodFillMaskOnlyWithThreshold,
        RegionOperation::FloodFillMaskAndPixels, RegionOperation::FloodFillMaskAndPixelsWithThreshold,
        RegionOperation::LockAreaFill,        RegionOperation::LockAreaFillMaskOnly,
        RegionOperation::LockMaskFillWithThreshold, RegionOperation::LockAreaFillWithThresholdMaskOnly,
    };
    const engine::Color32 colours[] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    // Warm up on the largest search each operation can do here.
    for (const RegionOperation op : operations) {
        settings.paintThreshold = 255;
        fill.Run(op, buffers, 0, 0, settings);
    }
    const long before = g_allocations.load();
    int painted = 0;
    for (int round = 0; round < 4; ++round) {
        for (const RegionOperation op : operations) {
            settings.paintColor = colours[round % 2];
            settings.paintThreshold = static_cast<std::uint8_t>(round * 60);
            if (fill.Run(op, buffers, (round * 31) % w, (round * 17) % h, settings) == FillResult::Filled) ++painted;
        }
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(painted, 16);  // the rounds did fill, not only refuse
}

}  // namespace
}  // namespace chromble::canvas
