#pragma once
// What a press on the painting canvas does.

#include <cstdint>

namespace chromble {

enum class DrawMode : std::int32_t {
    Default = 0,      // the circle brush
    CustomBrush = 1,  // a brush shape stamp
    FloodFill = 2,    // a region fill
    Pattern = 3,      // a pattern stamp
};

}  // namespace chromble
