/*
 * Turns the two buttons of the colour-or-draw screen into a game mode and a next screen: colouring
 * goes by way of CategoryScene, drawing straight to ColoringScene.
 */
#include "app/selection_scene.h"

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "app/service_calls.h"

namespace chromble {

namespace {
void choose(engine::World& world, GameMode mode, GameState next) {
    CallADManager(world, "ShowYS");
    CallSoundManager(world, "PlayButtonClickSound");
    // Set before the push, so that whatever PushPanel runs already finds the new mode.
    if (GameManager* gm = GameManager::Instance()) gm->initialMode = mode;
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(next);
}
}  // namespace

void SelectionScene::describe(engine::ClassBuilder<SelectionScene>& c) {
    BasePanel::describe(c);
    c.method("ColoringClicked", &SelectionScene::ColoringClicked).method("DrawClicked", &SelectionScene::DrawClicked);
}

void SelectionScene::ColoringClicked() { choose(world(), GameMode::colorMode, GameState::CategoryScene); }
void SelectionScene::DrawClicked() { choose(world(), GameMode::drawMode, GameState::ColoringScene); }

}  // namespace chromble
