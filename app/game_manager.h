#pragma once
// GameManager: the app state. It lives on the app scene's object tagged "GameManager", which
// also carries the authored colour table; it is created when the app scene loads, before any
// panel is shown, and outlives scene loads. Panels and the canvas read and write its fields
// directly; everything reaches it through GameManager::Instance().

#include <cstdint>
#include <vector>

#include "app/canvas_tools.h"
#include "app/singleton.h"
#include "catalog/catalog_item.h"
#include "engine/core/class_info.h"
#include "engine/math/color.h"

namespace chromble {

enum class GameMode : std::int32_t { colorMode = 0, drawMode = 1 };

class GameManager : public Singleton<GameManager> {
public:
    static constexpr const char* class_name = "GameManager";
    static void describe(engine::ClassBuilder<GameManager>& c);

    GameManager();

    bool isFinalScreen = false;
    bool isImageClicked = false;
    std::int32_t categoryIndex = 0;  // 1-based once chosen
    std::int32_t imageIndex = 0;     // 1-based once chosen
    std::int32_t colorIndex = 0;     // 0-based index into colors
    engine::Ref<CanvasTools> pigmora;  // set by the canvas when it is set up
    std::vector<engine::Color> colors;  // authored; colour number n is colors[n - 1]
    CatalogArray categoriesData;
    CatalogArray animalsData;
    CatalogArray carsData;
    CatalogArray dinosaursData;
    CatalogArray foodsData;
    CatalogArray planesData;
    CatalogArray flowersData;
    CatalogArray backgroundsData;
    CatalogArray stickersData;
    CatalogArray papersData;
    CatalogArray colorsData;
    bool isPanelFirtstTime;
    GameMode initialMode = GameMode::colorMode;
    bool isPaused = false;

    // Logs "加载" and fills the eleven catalog arrays from DataProvider.
    void GetData();
    // Stops scaled time (time scale 0) / starts it again (time scale 1).
    void PauseGame();
    void UnPauseGame();

    // Tools of the workspace, applied to the registered canvas (skipped while there is none).
    // Colour number `index` (1-based) becomes colorIndex = index - 1 and the canvas's paint
    // colour, rounded half to even; a number outside the table changes nothing.
    void SetBrushColor(std::int32_t index);
    // Brush shape number `index` (1-based): shape mode with that shape, read at once.
    void ChangeDrawMode(std::int32_t index);
    void SetBrushSize(std::int32_t size);
    void ShowMoreApps() {}

protected:
    // Builds the catalog, then keeps this object across scene loads — or, when another object
    // tagged "GameManager" already exists (the app scene loaded again), destroys this one.
    void on_create() override;
    // Once no tagged object is left, Instance() answers none from then on.
    void on_destroy() override;
};

}  // namespace chromble
