#include "app/app_components.h"

#include "app/game_manager.h"
#include "app/load_scene_on_start.h"

namespace chromble {

void register_app_components(engine::ComponentRegistry& registry) {
    registry.add<GameManager>();
    registry.add<LoadSceneOnStart>();
}

}  // namespace chromble
