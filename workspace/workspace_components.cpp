/*
 * Lists the component classes that scene files can use for the workspace, plus the settings menu,
 * in one registration call.
 */
#include "workspace/workspace_components.h"

#include "app/setting.h"
#include "workspace/arm_after.h"
#include "workspace/canvas_controls.h"
#include "workspace/canvas_mode_settings.h"
#include "workspace/coloring.h"
#include "workspace/page_frame.h"
#include "workspace/page_room.h"
#include "workspace/sticker_drag.h"

namespace chromble {

// A new workspace component needs its header included above and its own line here.
void register_workspace_components(engine::ComponentRegistry& registry) {
    registry.add<Coloring>();
    registry.add<CanvasControls>();
    registry.add<ArmAfter>();
    registry.add<CanvasModeSettings>();
    registry.add<PageFrame>();
    registry.add<PageRoom>();
    registry.add<StickerDrag>();
    registry.add<Setting>();
}

}  // namespace chromble
