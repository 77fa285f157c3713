/*
 * Adds the menu screens' component classes to the registry, one line for each class. A menu
 * component written later needs a line here too.
 */
#include "screens/menus/menu_components.h"

#include "screens/menus/main_menu.h"
#include "screens/menus/privacy_policy_panel.h"
#include "screens/menus/selection_scene.h"
#include "screens/menus/ser_prol.h"
#include "screens/menus/setting.h"

namespace chromble {

void register_menu_components(engine::ComponentRegistry& registry) {
    registry.add<MainMenu>();
    registry.add<PrivacyPolicyPanel>();
    registry.add<SelectionScene>();
    registry.add<SerProl>();
    registry.add<Setting>();
}

}  // namespace chromble
