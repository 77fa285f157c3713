#pragma once
// CanvasModeSettings: the canvas settings that differ between the two modes, on the canvas
// object of the workspace template. One template serves both modes; this picks the set for
// the mode the child chose when the workspace copy is created.
//
// Colour mode paints on an outline picture: a tap fills what the child sees as one area
// (bounded by the outline and by the child's own lines), and a stroke that starts inside an
// area stays inside it. Draw mode paints on paper whose grain is part of the mask: the mask
// must not stop a fill or a stroke, so fills search the painted pixels and strokes run free.
//
// Each mode also opens with its own tool: colour mode with tap-to-fill, draw mode with the
// round brush (a first drag on blank paper would otherwise flood it).
//
// Scene fields: canvas (the Pigmora), then per mode: colorMode... / drawMode... for
// useLockArea, useMaskLayerOnly, useMaskLayerAndPixels and Tool (a draw mode's name).

#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class CanvasModeSettings : public engine::Component {
public:
    static constexpr const char* class_name = "CanvasModeSettings";
    static void describe(engine::ClassBuilder<CanvasModeSettings>& c);

    engine::Ref<Pigmora> canvas;
    bool colorModeUseLockArea = true;
    bool colorModeUseMaskLayerOnly = true;
    bool colorModeUseMaskLayerAndPixels = true;
    bool drawModeUseLockArea = false;
    bool drawModeUseMaskLayerOnly = false;
    bool drawModeUseMaskLayerAndPixels = false;
    DrawMode colorModeTool = DrawMode::FloodFill;
    DrawMode drawModeTool = DrawMode::Default;

    // Writes the current mode's set into the canvas; nothing without a canvas or app state.
    void Apply();

protected:
    void on_create() override { Apply(); }
};

}  // namespace chromble
