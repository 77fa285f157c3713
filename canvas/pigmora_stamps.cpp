// Pigmora's brush shape and pattern stamps and the lines that join them.

#include "canvas/line_walker.h"
#include "canvas/pigmora.h"

namespace chromble {

using engine::Vec2;

void Pigmora::DrawCustomBrush(std::int32_t px, std::int32_t py) {
    // The shape brush ignores the lock area.
    shapeBrush_.stamp(View(), px, py, {useAdditiveColors, useCustomBrushAlpha, brushAlphaStrength, paintColor.a});
    if (canvas::LineLayer* lines = Lines()) lines->clear_under_shape(shapeBrush_, px, py);
    // Its texels' alpha mixes into the canvas's either way, so alpha can drop.
    NotePainted(shapeBrush_.footprint(px, py, texWidth_, texHeight_), true);
}

void Pigmora::DrawLineWithBrush(Vec2 start, Vec2 end) {
    canvas::walk_line(start, end, brushSize, [this](int x, int y) { DrawCustomBrush(x, y); });
}

void Pigmora::DrawPatternCircle(std::int32_t x, std::int32_t y) {
    std::optional<canvas::ConstPixelView> lock = StampLock();
    if (!lock) return;  // lock area on, but none computed yet: nothing is inside
    patternStamp_.stamp(View(), x, y, {brushSize, useAdditiveColors, brushAlphaStrength}, *lock);
    if (fillsWithinLines && patternStamp_.width() > 0 && patternStamp_.height() > 0) MarkLines(x, y, false, false);
    // Copying texels brings their alpha along; blending only moves alpha toward opaque texels.
    NotePainted(StampRect(x, y), !useAdditiveColors);
}

void Pigmora::DrawLineWithPattern(Vec2 start, Vec2 end) {
    canvas::walk_line(start, end, brushSize, [this](int x, int y) { DrawPatternCircle(x, y); });
}

}  // namespace chromble
