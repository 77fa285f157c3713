/*
 * Hands the registry five component classes by type alone; each class carries its own class_name
 * and describe, so adding one here takes no further text.
 */
#include "app/app_components.h"

#include "app/base_panel.h"
#include "app/centre_highlight.h"
#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "app/load_scene_on_start.h"

namespace chromble {

void register_app_components(engine::ComponentRegistry& registry) {
    registry.add<BasePanel>();
    registry.add<CentreHighlight>();
    registry.add<GameManager>();
    registry.add<GameNavigationController>();
    registry.add<LoadSceneOnStart>();
}

}  // namespace chromble
