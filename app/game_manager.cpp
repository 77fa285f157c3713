/*
 * Keeps the state that panels and the canvas share, and passes tool choices on to the canvas
 * registered in pigmora. On creation it reads the whole catalog, then counts the objects with its
 * tag to decide whether it is the copy that stays. Scene fields supply the colour table that
 * SetBrushColor reads.
 */
#include "app/game_manager.h"

#include "catalog/data_provider.h"
#include "engine/core/log.h"

namespace chromble {

namespace {
constexpr const char* tag = "GameManager";
}

// The catalog arrays and pigmora are left out because they are filled at run time, not authored.
void GameManager::describe(engine::ClassBuilder<GameManager>& c) {
    c.field("isFinalScreen", &GameManager::isFinalScreen)
        .field("isImageClicked", &GameManager::isImageClicked)
        .field("categoryIndex", &GameManager::categoryIndex)
        .field("imageIndex", &GameManager::imageIndex)
        .field("colorIndex", &GameManager::colorIndex)
        .field("colors", &GameManager::colors)
        .field("isPanelFirtstTime", &GameManager::isPanelFirtstTime)
        .field("initialMode", &GameManager::initialMode,
               {{"colorMode", GameMode::colorMode}, {"drawMode", GameMode::drawMode}})
        .field("isPaused", &GameManager::isPaused)
        .method("GetData", &GameManager::GetData)
        .method("PauseGame", &GameManager::PauseGame)
        .method("UnPauseGame", &GameManager::UnPauseGame)
        .method("SetBrushColor", &GameManager::SetBrushColor)
        .method("ChangeDrawMode", &GameManager::ChangeDrawMode)
        .method("SetBrushSize", &GameManager::SetBrushSize)
        .method("ShowMoreApps", &GameManager::ShowMoreApps);
}

GameManager::GameManager() : isPanelFirtstTime(true) {}

void GameManager::GetData() {
    engine::log::info("加载");
    categoriesData = DataProvider::GetCategoriesData();
    animalsData = DataProvider::GetAnimalsDrawingData();
    dinosaursData = DataProvider::GetDinosaursData();
    planesData = DataProvider::GetPlanesData();
    foodsData = DataProvider::GetFoodData();
    flowersData = DataProvider::GetFlowersData();
    carsData = DataProvider::GetCarsData();
    backgroundsData = DataProvider::GetBackgroundsData();
    papersData = DataProvider::GetPapersData();
    stickersData = DataProvider::GetStickersData();
    colorsData = DataProvider::GetColorsData();
}

void GameManager::PauseGame() {
    isPaused = true;
    world().time().set_time_scale(0.0f);
}

// The scale goes back to 1 whatever it was before the pause; an earlier value is not remembered.
void GameManager::UnPauseGame() {
    isPaused = false;
    world().time().set_time_scale(1.0f);
}

// With 12 colours, number 12 stores colorIndex 11, while 0 and 13 return before anything changes.
// Without a canvas the index is still stored.
void GameManager::SetBrushColor(std::int32_t index) {
    // Compared as 64-bit so the extreme int32 values cannot wrap into range.
    if (index < 1 || static_cast<std::int64_t>(index) > static_cast<std::int64_t>(colors.size())) return;
    colorIndex = index - 1;
    if (CanvasTools* canvas = pigmora.get()) canvas->ApplyPaintColor(engine::round_to_color32(colors[colorIndex]));
}

// No range check happens here: 1 becomes shape 0 and 0 becomes -1. Turning down numbers that name
// no shape is left to the canvas, as CanvasTools requires.
void GameManager::ChangeDrawMode(std::int32_t index) {
    // Widened so the lowest int32 cannot overflow.
    if (CanvasTools* canvas = pigmora.get())
        canvas->ApplyBrushShape(static_cast<std::int32_t>(static_cast<std::int64_t>(index) - 1));
}

void GameManager::SetBrushSize(std::int32_t size) {
    if (CanvasTools* canvas = pigmora.get()) canvas->ApplyBrushSize(size);
}

void GameManager::on_create() {
    GetData();
    // The count includes this object, so the first copy sees 1 and stays, and a second sees 2 and
    // goes.
    if (world().find_all_with_tag(tag).size() < 2)
        object().keep_across_loads();
    else
        world().destroy(object());  // a second copy of the app scene: the first one stays
}

void GameManager::on_destroy() {
    // Objects being destroyed are no longer counted, this one included.
    if (world().find_all_with_tag(tag).empty()) applicationIsQuitting = true;
}

}  // namespace chromble
