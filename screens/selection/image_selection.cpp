#include "screens/selection/image_selection.h"

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "catalog/decoration_list.h"
#include "engine/core/object.h"

namespace chromble {

void ImageSelection::describe(engine::ClassBuilder<ImageSelection>& c) {
    BasePanel::describe(c);
    c.field("categories", &ImageSelection::categories)
        .field("animals", &ImageSelection::animals)
        .field("cars", &ImageSelection::cars)
        .field("dinosaurs", &ImageSelection::dinosaurs)
        .field("planes", &ImageSelection::planes)
        .field("flowers", &ImageSelection::flowers)
        .field("food", &ImageSelection::food)
        .method("ImageClicked", &ImageSelection::ImageClicked);
}

void ImageSelection::on_create() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const std::int32_t n = gm->categoryIndex;
    if (n >= 1 && n <= static_cast<std::int32_t>(categories.size()))
        if (engine::Object* grid = categories[n - 1].get()) grid->set_active(true);
    applyGameStateOnDecorationList(animals, gm->animalsData);
    applyGameStateOnDecorationList(cars, gm->carsData);
    applyGameStateOnDecorationList(dinosaurs, gm->dinosaursData);
    applyGameStateOnDecorationList(planes, gm->planesData);
    applyGameStateOnDecorationList(flowers, gm->flowersData);
    applyGameStateOnDecorationList(food, gm->foodsData);
}

void ImageSelection::ImageClicked(engine::Object* image) {
    std::int32_t number = 0;
    if (!image || !parse_item_number(image->name(), number)) return;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->imageIndex = number;
    PlayClick();
    if (gm) gm->isImageClicked = true;
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::ColoringScene);
}

}  // namespace chromble
