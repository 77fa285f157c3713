#pragma once
// ImageSelection: the twelve outline pictures of the chosen category (state ImageSelection).
// The panel holds one container per category, in category-number order, all inactive in the
// template; a copy activates only the container of the app state's categoryIndex (none for a
// number outside 1..6) and binds all six picture sets to the catalog.
//
// Scene fields: state, isPopup (BasePanel), categories (the six containers), animals, cars,
// dinosaurs, planes, flowers, food (the twelve items of each set).

#include <vector>

#include "app/base_panel.h"
#include "engine/core/ref.h"

namespace chromble {

class ImageSelection : public BasePanel {
public:
    static constexpr const char* class_name = "ImageSelection";
    static void describe(engine::ClassBuilder<ImageSelection>& c);

    std::vector<engine::Ref<engine::Object>> categories;
    std::vector<engine::Ref<engine::Object>> animals;
    std::vector<engine::Ref<engine::Object>> cars;
    std::vector<engine::Ref<engine::Object>> dinosaurs;
    std::vector<engine::Ref<engine::Object>> planes;
    std::vector<engine::Ref<engine::Object>> flowers;
    std::vector<engine::Ref<engine::Object>> food;

    // imageIndex = the item's number, click, isImageClicked, push ColoringScene. No host call.
    // An item whose name is not a number changes nothing.
    void ImageClicked(engine::Object* image);

protected:
    // Also: the card of every picture the child has worked on shows the child's colours.
    void on_create() override;

private:
    void ShowWorkOnCards(std::int32_t category);
};

}  // namespace chromble
