// The app state's tool operations, applied to this canvas.

#include "canvas/pigmora.h"

namespace chromble {

void Pigmora::ApplyPaintColor(engine::Color32 color) {
    paintColor = color;
    // A shape brush keeps the colour it was read with; read it again so the next stamp is in the
    // colour just chosen (the palette's or the eraser's), not the one before.
    if (drawMode == DrawMode::CustomBrush) ReadCurrentCustomBrush();
}

void Pigmora::ApplyBrushShape(std::int32_t shape) {
    drawMode = DrawMode::CustomBrush;
    selectedBrush = shape;
    ReadCurrentCustomBrush();
}

void Pigmora::ApplyBrushSize(std::int32_t size) { brushSize = size; }

}  // namespace chromble
