/*
 * Copies one of two authored sets of canvas settings into the workspace's canvas, chosen by the
 * app's initial mode. The copy runs from on_create, so the canvas has its set as soon as this
 * component is created. Apply is also registered by name and can run again, each time overwriting
 * the same four canvas fields.
 */
#include "screens/workspace/canvas_mode_settings.h"

#include "app/game_manager.h"

namespace chromble {

void CanvasModeSettings::describe(engine::ClassBuilder<CanvasModeSettings>& c) {
    c.field("canvas", &CanvasModeSettings::canvas)
        .field("colorModeUseLockArea", &CanvasModeSettings::colorModeUseLockArea)
        .field("colorModeUseMaskLayerOnly", &CanvasModeSettings::colorModeUseMaskLayerOnly)
        .field("colorModeUseMaskLayerAndPixels", &CanvasModeSettings::colorModeUseMaskLayerAndPixels)
        .field("drawModeUseLockArea", &CanvasModeSettings::drawModeUseLockArea)
        .field("drawModeUseMaskLayerOnly", &CanvasModeSettings::drawModeUseMaskLayerOnly)
        .field("drawModeUseMaskLayerAndPixels", &CanvasModeSettings::drawModeUseMaskLayerAndPixels)
        .field("colorModeTool", &CanvasModeSettings::colorModeTool, std::span<const engine::EnumName<DrawMode>>(kDrawModeNames))
        .field("drawModeTool", &CanvasModeSettings::drawModeTool, std::span<const engine::EnumName<DrawMode>>(kDrawModeNames))
        .method("Apply", &CanvasModeSettings::Apply);
}

void CanvasModeSettings::Apply() {
    Pigmora* target = canvas.get();
    GameManager* app = GameManager::Instance();
    if (!target || !app) return;
    // Every mode other than drawMode takes the colour set. With the default values, draw mode
    // writes false, false, false and DrawMode::Default; otherwise the canvas gets true three times
    // and FloodFill.
    const bool draw = app->initialMode == GameMode::drawMode;
    target->useLockArea = draw ? drawModeUseLockArea : colorModeUseLockArea;
    target->useMaskLayerOnly = draw ? drawModeUseMaskLayerOnly : colorModeUseMaskLayerOnly;
    target->useMaskLayerAndPixels = draw ? drawModeUseMaskLayerAndPixels : colorModeUseMaskLayerAndPixels;
    target->drawMode = draw ? drawModeTool : colorModeTool;
}

}  // namespace chromble
