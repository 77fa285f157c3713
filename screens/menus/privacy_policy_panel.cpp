#include "screens/menus/privacy_policy_panel.h"

#include "app/game_navigation_controller.h"

namespace chromble {

void PrivacyPolicyPanel::describe(engine::ClassBuilder<PrivacyPolicyPanel>& c) {
    BasePanel::describe(c);
    c.method("OnOkButtonClicked", &PrivacyPolicyPanel::OnOkButtonClicked);
}

void PrivacyPolicyPanel::OnOkButtonClicked() {
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenu();
}

}  // namespace chromble
