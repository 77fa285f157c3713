/*
 * Fills the picture grids from the app state when the panel is created and sends a tapped picture
 * on to the colouring scene. The category number left in GameManager decides which container is
 * shown and which cards get thumbnails of the child's work. A tap leaves the picture number in
 * GameManager in the same way before the next panel is pushed.
 */
#include "screens/selection/image_selection.h"

#include "app/game_manager.h"
#include "app/game_navigation_controller.h"
#include "audio/sound_manager.h"
#include "catalog/decoration_list.h"
#include "engine/core/object.h"
#include "engine/render/texture2d.h"
#include "pictures/picture_store.h"
#include "ui/texture_widget.h"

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
    // Category numbers start at 1 and the containers at 0, so category 3 activates categories[2],
    // while 0 leaves them all inactive.
    if (n >= 1 && n <= static_cast<std::int32_t>(categories.size()))
        if (engine::Object* grid = categories[n - 1].get()) grid->set_active(true);
    applyGameStateOnDecorationList(animals, gm->animalsData);
    applyGameStateOnDecorationList(cars, gm->carsData);
    applyGameStateOnDecorationList(dinosaurs, gm->dinosaursData);
    applyGameStateOnDecorationList(planes, gm->planesData);
    applyGameStateOnDecorationList(flowers, gm->flowersData);
    applyGameStateOnDecorationList(food, gm->foodsData);
    // Runs after the lists are bound to the catalog, so a worked picture's thumbnail is the last
    // texture set on its card.
    ShowWorkOnCards(n);
}

void ImageSelection::ShowWorkOnCards(std::int32_t category) {
    // The order here must follow the category numbers: category 2 picks sets[1], the cars.
    const std::vector<engine::Ref<engine::Object>>* sets[] = {&animals, &cars, &dinosaurs, &planes, &flowers, &food};
    if (category < 1 || category > 6) return;
    std::shared_ptr<PictureStates> states = PictureStore::Shared();
    if (!states) return;
    const auto& items = *sets[category - 1];
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::int32_t number = 0;
        engine::Object* item = items[i].get();
        if (!item || !parse_item_number(item->name(), number)) continue;
        const PictureKey key = PictureKey::Colour(category, number);
        if (!states->has_work(key)) continue;
        engine::Image thumb = states->thumbnail(key);
        engine::Object* picture = item->find_child("Picture");
        auto* widget = picture ? picture->get_component<ui::TextureWidget>() : nullptr;
        if (!widget || !thumb.valid()) continue;
        // The thumbnail is a local copy, so its pixel buffer can be moved into the texture.
        widget->set_texture(engine::Texture2D::from_rgba(thumb.width, thumb.height, std::move(thumb.rgba)));
    }
}

void ImageSelection::ImageClicked(engine::Object* image) {
    std::int32_t number = 0;
    // A bad name returns before the click sound, unlike in CategoryClicked.
    if (!image || !parse_item_number(image->name(), number)) return;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->imageIndex = number;
    PlayClick();
    if (gm) gm->isImageClicked = true;
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::ColoringScene);
}

}  // namespace chromble
