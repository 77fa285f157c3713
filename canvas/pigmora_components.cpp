/*
 * Adds three component classes, the key controls among them, to the registry passed in; it keeps
 * no state.
 */
#include "canvas/pigmora_components.h"

#include "canvas/canvas_camera_fit.h"
#include "canvas/canvas_key_controls.h"
#include "canvas/pigmora.h"

namespace chromble {

void register_canvas_components(engine::ComponentRegistry& registry) {
    registry.add<Pigmora>();
    registry.add<CanvasCameraFit>();
    registry.add<CanvasKeyControls>();
}

}  // namespace chromble
