/*
 * Turns a panel's button presses into requests to the running GameNavigationController, looked up
 * anew on each press; when there is none, the press does nothing.
 */
#include "app/base_panel.h"

#include "app/game_navigation_controller.h"

namespace chromble {

void BasePanel::BackBtnPressed() {
    if (GameNavigationController* nav = GameNavigationController::Instance()) nav->PopMenu();
}

void BasePanel::PushPanelNamed(const std::string& state_name) {
    if (GameNavigationController* nav = GameNavigationController::Instance()) nav->PushPanelNamed(state_name);
}

void BasePanel::PopMenuToStateNamed(const std::string& state_name) {
    if (GameNavigationController* nav = GameNavigationController::Instance()) nav->PopMenuToStateNamed(state_name);
}

}  // namespace chromble
