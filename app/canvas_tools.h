#pragma once
// CanvasTools: what the app state's tool operations ask of the painting canvas. The canvas
// derives from it and registers itself with the app state when it starts, so the app state
// changes the brush without seeing the canvas's own header (the canvas builds on the app state,
// not the other way round).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace chromble {

class CanvasTools : public engine::Component {
public:
    // The paint colour; a shape brush is tinted again with it, so the next stamp shows it.
    virtual void ApplyPaintColor(engine::Color32 color) = 0;
    // Shape mode with brush shape `shape` (0-based); a number that names no shape is logged and
    // leaves the shape as it was.
    virtual void ApplyBrushShape(std::int32_t shape) = 0;
    virtual void ApplyBrushSize(std::int32_t size) = 0;
};

}  // namespace chromble
