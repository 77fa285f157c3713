#pragma once
// The app on the headless backend at 1280 x 800, opened on the workspace the way a child gets
// there, with the object paths of the workspace template's buttons and helpers to read the
// canvas and the drawn frame.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/game_manager.h"
#include "canvas/pigmora.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "tests/app/app_rig.h"
#include "screens/workspace/coloring.h"

namespace chromble::test {

// The template's buttons by object path, as press finds them: moving a button in the template
// moves the tap with it.
namespace at {
inline constexpr const char *colors = "Tools/colors", *eraser = "Tools/eraser", *fill = "Tools/fill",
    *round = "Tools/round", *shapes = "Tools/brush", *patterns = "Tools/patterns", *size = "Tools/size",
    *trash = "Tools/trash", *undo = "Tools/undo", *redo = "Tools/redo", *previous = "Buttons/previous",
    *backgrounds = "Buttons/backgrounds", *papers = "Buttons/papers", *stickers = "Buttons/stickers",
    *next = "Buttons/next", *settings = "Settings/Menu", *settingsHome = "Settings/home",
    *settingsRestart = "Settings/restart", *settingsSound = "Settings/sound", *settingsCamera = "Settings/camera",
    *trashKeep = "trash/Keep", *trashClear = "trash/Clear", *finalPrevious = "FinalButtons/previous",
    *finalHome = "FinalButtons/home", *finalCamera = "FinalButtons/camera";
inline std::string item(const char* grid, int n) {
    return std::string(grid) + "/Grid/" + (n < 10 ? "0" : "") + std::to_string(n);
}
// Palette swatch n (1 ... 30).
inline std::string swatch(int n) { return item("colors", n); }
// Brush shape n (1 ... 10).
inline std::string shape(int n) { return item("brush", n); }
// Pattern n (1 ... 6).
inline std::string pattern(int n) { return item("patterns", n); }
// Sticker n (1 ... 20).
inline std::string sticker(int n) { return item("stickers", n); }
// Background n (1 ... 10; 0 is "none").
inline std::string background(int n) { return item("backgrounds", n); }
// Paper n (1 ... 9; 0 is "none").
inline std::string paper(int n) { return item("papers", n); }
// Brush size button i (0 ... 4: 3, 6, 10, 16, 24).
inline std::string size_button(int i) {
    static constexpr int sizes[] = {3, 6, 10, 16, 24};
    return "size/Grid/" + std::to_string(sizes[i]);
}
}  // namespace at

// Canvas pixels of picture 1 of category 1 (the elephant): inside its body, inside its ear,
// and on the page outside it.
inline constexpr int bodyX = 368, bodyY = 459, earX = 212, earY = 468, outsideX = 134, outsideY = 98;

// Colour number n of the app state's table, as the canvas paints it.
inline engine::Color32 colour_number(const GameManager& app, int n) {
    return engine::round_to_color32(app.colors[static_cast<std::size_t>(n - 1)]);
}

class WorkspaceRig : public AppRig {
public:
    // The workspace over picture 1 of category 1 in colour mode (gate already passed), or on
    // the paper in draw mode, with the stack a child's taps would have built.
    // `data_dir` as AppRig's: a given folder outlives the rig, so the next one starts the app again on it.
    explicit WorkspaceRig(GameMode mode = GameMode::colorMode, engine::FrameSize size = {1280, 800},
                          std::filesystem::path data_dir = {});

    Coloring& panel();
    Pigmora& canvas();

    // A tap on a button by its path (see `at`); false, failing the test, when it cannot be placed.
    bool tap(std::string_view path) { return press(path); }
    // A tap at a screen point (top-left origin), such as one over the canvas.
    void tap(engine::Vec2 p) { AppRig::tap(p.x, p.y); }
    // Press at `from`, move to `to` in `steps` frames, release.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 12);
    void wait(float seconds) { step(static_cast<int>(seconds * 60.0f) + 1); }

    // The screen point (top-left origin) over canvas pixel (x, y).
    engine::Vec2 over_pixel(int x, int y);
    engine::Color32 pixel(int x, int y);
    // Canvas pixels that are not the clear white.
    int painted();
    // The drawn frame's pixel at a screen point (top-left origin).
    engine::Color32 frame_at(engine::Vec2 p);
};

}  // namespace chromble::test
