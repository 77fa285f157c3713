/*
 * Registers both selection panels together with CatalogItem, the component that the items in their
 * grids carry.
 */
#include "screens/selection/selection_components.h"

#include "catalog/catalog_item.h"
#include "screens/selection/category_selection.h"
#include "screens/selection/image_selection.h"

namespace chromble {

void register_selection_components(engine::ComponentRegistry& registry) {
    registry.add<CatalogItem>();
    registry.add<CategorySelection>();
    registry.add<ImageSelection>();
}

}  // namespace chromble
