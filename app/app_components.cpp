#include "app/app_components.h"

#include "app/game_manager.h"

namespace chromble {

void register_app_components(engine::ComponentRegistry& registry) { registry.add<GameManager>(); }

}  // namespace chromble
