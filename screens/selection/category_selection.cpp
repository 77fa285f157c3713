/*
 * Binds the category items to the catalog data held by GameManager, then turns a tap into a stored
 * category number and a push of the picture grid. The number travels through GameManager, not as
 * an argument of the push.
 */
#include "screens/selection/category_selection.h"

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "catalog/decoration_list.h"
#include "engine/core/object.h"
#include "host/ad_manager.h"

namespace chromble {

void CategorySelection::describe(engine::ClassBuilder<CategorySelection>& c) {
    BasePanel::describe(c);
    c.field("categories", &CategorySelection::categories)
        .method("CategoryClicked", &CategorySelection::CategoryClicked);
}

void CategorySelection::on_create() {
    if (GameManager* gm = GameManager::Instance()) applyGameStateOnDecorationList(categories, gm->categoriesData);
}

void CategorySelection::CategoryClicked(engine::Object* category) {
    if (ADManager* host = ADManager::Instance()) host->ShowYS();
    PlayClick();
    std::int32_t number = 0;
    if (!category || !parse_item_number(category->name(), number)) return;
    // Stored before the push, because ImageSelection::on_create reads categoryIndex to choose its
    // container.
    if (GameManager* gm = GameManager::Instance()) gm->categoryIndex = number;
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::ImageSelection);
}

}  // namespace chromble
