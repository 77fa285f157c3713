/*
 * Hands the four catalog component classes to the registry, one call each; a new class needs its
 * own line here to be registered.
 */
#include "catalog/catalog_components.h"

#include "catalog/catalog_item.h"
#include "catalog/category_selection.h"
#include "catalog/centre_highlight.h"
#include "catalog/image_selection.h"

namespace chromble {

void register_catalog_components(engine::ComponentRegistry& registry) {
    registry.add<CatalogItem>();
    registry.add<CategorySelection>();
    registry.add<CentreHighlight>();
    registry.add<ImageSelection>();
}

}  // namespace chromble
