/*
 * Passes a panel's back button to the controller's PopMenu; without a controller nothing happens.
 */
#include "app/base_panel.h"

#include "app/game_navigation_controller.h"

namespace chromble {

void BasePanel::BackBtnPressed() {
    if (GameNavigationController* nav = GameNavigationController::Instance()) nav->PopMenu();
}

}  // namespace chromble
