#pragma once
// CategorySelection: the grid of the six picture categories (state CategoryScene). Each item
// is named with its two-digit number and carries a CatalogItem; tapping one stores the
// category and opens its picture grid.
//
// Scene fields: state, isPopup (BasePanel), categories (the six items, in catalog order).

#include <vector>

#include "app/base_panel.h"
#include "engine/core/ref.h"

namespace chromble {

class CategorySelection : public BasePanel {
public:
    static constexpr const char* class_name = "CategorySelection";
    static void describe(engine::ClassBuilder<CategorySelection>& c);

    std::vector<engine::Ref<engine::Object>> categories;

    // Host call ShowYS, click, categoryIndex = the item's number, push ImageSelection. An item
    // whose name is not a number stops after the click.
    void CategoryClicked(engine::Object* category);

protected:
    void on_create() override;
};

}  // namespace chromble
