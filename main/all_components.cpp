/*
 * Passes one component registry through the registration function of each library in turn and
 * keeps nothing itself. A library that gains its first component class needs both an include above
 * and a call below, because scene files can name only what has been registered by the time they
 * are read.
 */
#include "main/all_components.h"

#include "ads/ads_components.h"
#include "app/app_components.h"
#include "screens/menus/menu_components.h"
#include "screens/pictures/my_pictures_components.h"
#include "audio/sound_components.h"
#include "canvas/pigmora_components.h"
#include "screens/selection/selection_components.h"
#include "gallery/gallery_components.h"
#include "host/host_components.h"
#include "pictures/pictures_components.h"
#include "ui/ui_components.h"
#include "screens/workspace/workspace_components.h"

namespace chromble {

// One call per library that has component classes.
void register_all_components(engine::ComponentRegistry& registry) {
    // This registrar lives in namespace ui, so it needs the qualifier; the others are found by
    // plain name inside chromble.
    ui::register_ui_components(registry);       // chromble_ui
    register_app_components(registry);          // chromble_app
    register_menu_components(registry);         // chromble_menus
    register_my_pictures_components(registry);  // chromble_my_pictures
    register_canvas_components(registry);       // chromble_pigmora
    register_selection_components(registry);    // chromble_selection
    register_sound_components(registry);        // chromble_sound
    register_gallery_components(registry);      // chromble_gallery
    register_host_components(registry);         // chromble_host
    register_pictures_components(registry);     // chromble_pictures
    register_ads_components(registry);          // chromble_ads
    register_workspace_components(registry);    // chromble_workspace
}

}  // namespace chromble
