/*
 * Both buttons run through choose(), which differs only in the mode it stores and the panel it
 * pushes.
 */
#include "screens/menus/selection_scene.h"

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "host/ad_manager.h"

namespace chromble {

namespace {
// The mode is stored before the push, so a panel that reads it while being created finds the new
// one. A missing singleton skips its own step and leaves the others running.
void choose(GameMode mode, GameState next) {
    if (ADManager* host = ADManager::Instance()) host->ShowYS();
    PlayClick();
    if (GameManager* gm = GameManager::Instance()) gm->initialMode = mode;
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(next);
}
}  // namespace

void SelectionScene::describe(engine::ClassBuilder<SelectionScene>& c) {
    BasePanel::describe(c);
    c.method("ColoringClicked", &SelectionScene::ColoringClicked).method("DrawClicked", &SelectionScene::DrawClicked);
}

void SelectionScene::ColoringClicked() { choose(GameMode::colorMode, GameState::CategoryScene); }
void SelectionScene::DrawClicked() { choose(GameMode::drawMode, GameState::ColoringScene); }

}  // namespace chromble
