#include "host/host_components.h"

#include "host/ad_manager.h"
#include "host/time_game.h"

namespace chromble {

void register_host_components(engine::ComponentRegistry& registry) {
    registry.add<ADManager>();
    registry.add<TimeGame>();
}

}  // namespace chromble
