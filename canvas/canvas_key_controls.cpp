/*
 * Polls the keyboard each frame and turns keys into changes on the referenced canvas: a mode, a
 * brush or pattern step, a flipped flag, a clear or a redo. Colour keys go another way: they work
 * out a 1-based number and pass it through one range-checked step, which hands it to the shared
 * app state.
 */
#include "canvas/canvas_key_controls.h"

#include <algorithm>

#include "app/game_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace chromble {

void CanvasKeyControls::describe(engine::ClassBuilder<CanvasKeyControls>& c) {
    c.field("canvas", &CanvasKeyControls::canvas).method("SelectColor", &CanvasKeyControls::SelectColor);
}

void CanvasKeyControls::on_frame() {
    const engine::Input* input = world().service<engine::Input>();
    Pigmora* pigmora = canvas.get();
    // Without input or a ready canvas this frame's keys are dropped, not kept for later.
    if (!input || !pigmora || !pigmora->ready()) return;

    // The tests are separate ifs, so several keys can act in one frame, in this order: with c and
    // e both down, the eraser is selected last.
    auto pressed = [&](char key) { return input->key_down(key); };
    if (pressed('b')) {
        pigmora->SetDrawModeBrush();
        engine::log::info("Canvas controls: round brush");
    }
    if (pressed('f')) {
        pigmora->SetDrawModeFill();
        engine::log::info("Canvas controls: tap-to-fill");
    }
    if (pressed('s')) {
        pigmora->NextBrushShape();
        engine::log::info("Canvas controls: brush shape ", pigmora->selectedBrush + 1);
    }
    if (pressed('p')) {
        pigmora->NextPattern();
        engine::log::info("Canvas controls: pattern ", pigmora->selectedPattern + 1);
    }
    if (pressed('c')) {
        const GameManager* state = GameManager::Instance();
        const auto count = state ? static_cast<std::int32_t>(state->colors.size()) : 0;
        // Cycle through the palette, leaving the eraser to its own key.
        const std::int32_t palette = std::max(1, std::min(count, kEraserColorNumber - 1));
        // From 0-based index to 1-based number: with 31 colours palette is 30, so index 4 gives 6
        // and index 29 wraps to 1.
        if (state) SelectColor((state->colorIndex + 1) % palette + 1);
    }
    if (pressed('e')) SelectColor(kEraserColorNumber);
    if (pressed('j')) pigmora->SmallerBrush();
    if (pressed('k')) pigmora->LargerBrush();
    if (pressed('t')) {
        pigmora->useThreshold = !pigmora->useThreshold;
        engine::log::info("Canvas controls: threshold fills ", pigmora->useThreshold ? "on" : "off");
    }
    if (pressed('m')) {
        pigmora->useMaskLayerOnly = !pigmora->useMaskLayerOnly;
        engine::log::info("Canvas controls: fills search the outline layer ", pigmora->useMaskLayerOnly ? "on" : "off");
    }
    if (pressed('l')) {
        pigmora->useLockArea = !pigmora->useLockArea;
        engine::log::info("Canvas controls: lock area ", pigmora->useLockArea ? "on" : "off");
    }
    if (pressed('x')) {
        pigmora->ClearImage();
        engine::log::info("Canvas controls: cleared");
    }
    if (pressed('r')) pigmora->DoRedo();
}

void CanvasKeyControls::SelectColor(std::int32_t number) {
    GameManager* state = GameManager::Instance();
    if (!state || !canvas) return;
    // The bound is the whole table, not the shorter cycle of the c key, so the eraser's number can
    // pass.
    if (number < 1 || number > static_cast<std::int32_t>(state->colors.size())) {
        engine::log::warning("Canvas controls: no colour number ", number, " in a table of ", state->colors.size());
        return;
    }
    // The app state's own operation, so the keys paint as the palette does (a shape brush
    // included); the canvas answers it once it has registered itself.
    state->SetBrushColor(number);
    engine::log::info("Canvas controls: colour ", number);
}

}  // namespace chromble
