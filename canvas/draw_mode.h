#pragma once
// What a press on the painting canvas does.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/class_info.h"

namespace chromble {

enum class DrawMode : std::int32_t {
    Default = 0,      // the circle brush
    CustomBrush = 1,  // a brush shape stamp
    FloodFill = 2,    // a region fill
    Pattern = 3,      // a pattern stamp
};

// The names templates give the modes by; every field or tool that names a mode reads this one
// table, so a new mode is named here alone.
inline constexpr std::array<engine::EnumName<DrawMode>, 4> kDrawModeNames{{
    {"Default", DrawMode::Default},
    {"CustomBrush", DrawMode::CustomBrush},
    {"FloodFill", DrawMode::FloodFill},
    {"Pattern", DrawMode::Pattern},
}};

inline std::optional<DrawMode> draw_mode_named(std::string_view name) {
    for (const auto& n : kDrawModeNames)
        if (name == n.name) return n.value;
    return std::nullopt;
}

}  // namespace chromble
