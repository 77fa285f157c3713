/*
 * Hands the workspace's component classes to a registry in one call, which must come before a
 * scene that uses them is loaded.
 */
#include "screens/workspace/workspace_components.h"

#include "screens/workspace/arm_after.h"
#include "screens/workspace/canvas_controls.h"
#include "screens/workspace/camera_answer.h"
#include "screens/workspace/canvas_mode_settings.h"
#include "screens/workspace/coloring.h"
#include "screens/workspace/page_follower.h"
#include "screens/workspace/page_frame.h"
#include "screens/workspace/page_room.h"
#include "screens/workspace/recent_colours.h"
#include "screens/workspace/picture_keeper.h"
#include "screens/workspace/sticker_drag.h"
#include "screens/workspace/tool_button.h"

namespace chromble {

// Classes are passed by type alone; ToolButton, for one, carries its own class_name and describe
// for this. A new component needs its header included above and its line here.
void register_workspace_components(engine::ComponentRegistry& registry) {
    registry.add<Coloring>();
    registry.add<CanvasControls>();
    registry.add<ArmAfter>();
    registry.add<CanvasModeSettings>();
    registry.add<PageFrame>();
    registry.add<PageRoom>();
    registry.add<PageFollower>();
    registry.add<StickerDrag>();
    registry.add<RecentColours>();
    registry.add<ToolButton>();
    registry.add<PictureKeeper>();
    registry.add<CameraAnswer>();
}

}  // namespace chromble
