#include "screens/menus/privacy_policy_panel.h"

#include "app/game_navigation_controller.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace chromble {

void PrivacyPolicyPanel::describe(engine::ClassBuilder<PrivacyPolicyPanel>& c) {
    BasePanel::describe(c);
    c.method("OnOkButtonClicked", &PrivacyPolicyPanel::OnOkButtonClicked);
}

void PrivacyPolicyPanel::OnOkButtonClicked() {
    auto* nav = GameNavigationController::Instance();
    if (nav && nav->VisiblePanel(state) == this) {
        nav->PopMenu();
        return;
    }
    // Shown by the agreement gate, outside the navigation: it goes by itself.
    if (!object().pending_destroy()) world().destroy(object());
}

}  // namespace chromble
