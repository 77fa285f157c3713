#pragma once
// DataProvider: the app's fixed catalog, one builder per list. Each builder returns a new
// array of records numbered 1..count in ascending order: id and imageName are the number as
// two digits ("01"), name is the list's kind word.

#include "catalog/catalog_item.h"

namespace chromble::DataProvider {

CatalogArray GetCategoriesData();      // 6 "category"
CatalogArray GetAnimalsDrawingData();  // 12 "animal"
CatalogArray GetCarsData();            // 12 "car"
CatalogArray GetDinosaursData();       // 12 "dinosaur"
CatalogArray GetFlowersData();         // 12 "flower"
CatalogArray GetPlanesData();          // 12 "plane"
CatalogArray GetFoodData();            // 12 "food"
CatalogArray GetBackgroundsData();     // 10 "backgrounds" (plural, as stored)
CatalogArray GetStickersData();        // 20 "sticker"
CatalogArray GetPapersData();          // 9 "paper"
CatalogArray GetColorsData();          // 30 "color"

}  // namespace chromble::DataProvider
