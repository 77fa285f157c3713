/*
 * Builds every catalog list from a count and a kind word through one shared loop; nothing is
 * cached, so each call makes fresh records.
 */
#include "catalog/data_provider.h"

#include <cstdio>

namespace chromble::DataProvider {

namespace {
CatalogArray build(int count, const char* kind) {
    CatalogArray items;
    items.reserve(count);
    for (int n = 1; n <= count; ++n) {
        // Room for the largest int: ten digits and the terminator take 11 bytes.
        char id[12];
        // Pads to at least two digits: 7 gives "07" and 12 gives "12".
        std::snprintf(id, sizeof id, "%02d", n);
        items.emplace_back(id, kind, id);
    }
    return items;
}
}  // namespace

CatalogArray GetCategoriesData() { return build(6, "category"); }
CatalogArray GetAnimalsDrawingData() { return build(12, "animal"); }
CatalogArray GetCarsData() { return build(12, "car"); }
CatalogArray GetDinosaursData() { return build(12, "dinosaur"); }
CatalogArray GetFlowersData() { return build(12, "flower"); }
CatalogArray GetPlanesData() { return build(12, "plane"); }
CatalogArray GetFoodData() { return build(12, "food"); }
CatalogArray GetBackgroundsData() { return build(10, "backgrounds"); }
CatalogArray GetStickersData() { return build(20, "sticker"); }
CatalogArray GetPapersData() { return build(9, "paper"); }
CatalogArray GetColorsData() { return build(30, "color"); }

}  // namespace chromble::DataProvider
