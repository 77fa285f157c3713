/*
 * Adds the front panels' classes to the registry; they have their own function, separate from the
 * app shell's register_app_components.
 */
#include "app/front_panel_components.h"

#include "app/main_menu.h"
#include "app/privacy_policy_panel.h"
#include "app/selection_scene.h"
#include "app/ser_prol.h"

namespace chromble {

void register_front_panel_components(engine::ComponentRegistry& registry) {
    registry.add<MainMenu>();
    registry.add<PrivacyPolicyPanel>();
    registry.add<SelectionScene>();
    registry.add<SerProl>();
}

}  // namespace chromble
