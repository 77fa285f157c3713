#pragma once
// The app on the headless backend at 1280 x 800, opened on the workspace the way a child gets
// there, with the screen points of the workspace template's buttons and helpers to read the
// canvas and the drawn frame.

#include <cstdint>
#include <string>

#include "canvas/pigmora.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "tests/app/app_rig.h"
#include "screens/workspace/coloring.h"

namespace chromble::test {

// Screen points (pixels from the top left at 1280 x 800) of the template's buttons.
namespace at {
constexpr engine::Vec2 colors{76, 204}, eraser{204, 204}, fill{76, 332}, round{204, 332}, shapes{76, 460},
    patterns{204, 460}, size{76, 588}, trash{204, 588}, undo{76, 716}, redo{204, 716}, previous{80, 80},
    backgrounds{1202, 268}, papers{1202, 396}, stickers{1202, 524}, next{1181, 701}, settings{1200, 80},
    settingsHome{1068, 80}, settingsRestart{936, 80}, settingsSound{804, 80}, settingsCamera{672, 80},
    trashKeep{382, 598}, trashClear{627, 598}, finalPrevious{94, 94}, finalHome{94, 254}, finalCamera{1181, 400};
// Palette swatch n (1 ... 30), six to a row.
inline engine::Vec2 swatch(int n) { return {352.0f + 104.0f * ((n - 1) % 6), 162.0f + 104.0f * ((n - 1) / 6)}; }
// Brush shape n (1 ... 10), five to a row.
inline engine::Vec2 shape(int n) { return {356.0f + 108.0f * ((n - 1) % 5), 426.0f + 108.0f * ((n - 1) / 5)}; }
// Sticker n (1 ... 20), five to a row.
inline engine::Vec2 sticker(int n) { return {604.0f + 110.0f * ((n - 1) % 5), 319.0f + 110.0f * ((n - 1) / 5)}; }
// Background n (1 ... 10; 11 is "none"), four to a row.
inline engine::Vec2 background(int n) { return {658.0f + 124.0f * ((n - 1) % 4), 222.0f + 146.0f * ((n - 1) / 4)}; }
// Brush size button i (0 ... 4: 3, 6, 10, 16, 24).
inline engine::Vec2 size_button(int i) { return {354.0f + 114.0f * i, 602.0f}; }
}  // namespace at

class WorkspaceRig : public AppRig {
public:
    // The workspace over picture 1 of category 1 in colour mode (gate already passed), or on
    // the paper in draw mode, with the stack a child's taps would have built.
    // `data_dir` as AppRig's: a given folder outlives the rig, so the next one starts the app again on it.
    explicit WorkspaceRig(GameMode mode = GameMode::colorMode, engine::FrameSize size = {1280, 800},
                          std::filesystem::path data_dir = {});

    Coloring& panel();
    Pigmora& canvas();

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
