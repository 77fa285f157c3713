/*
 * Makes the base ad adapter and the Kidoz one available to scene files.
 */
#include "ads/ads_components.h"

#include "ads/kidoz_methods.h"

namespace chromble {

void register_ads_components(engine::ComponentRegistry& registry) {
    registry.add<BasicAdNetwork>();
    registry.add<KidozMethods>();
}

}  // namespace chromble
