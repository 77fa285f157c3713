/*
 * Turns button taps of the drawing screen into calls on the canvas, and keeps the marks for the
 * current tool and colour in step with it. The tool handlers change the canvas's mode, close the
 * panel, then call ShowMarks, which reads the mode back from the canvas and the colour index from
 * GameManager. No selection is stored here, so ShowMarks has to run again after either value
 * changes elsewhere.
 */
#include "workspace/canvas_controls.h"

#include "app/game_manager.h"
#include "audio/sound_manager.h"
#include "engine/core/world.h"
#include "workspace/item_number.h"

namespace chromble {

namespace {

constexpr std::int32_t kEraserColorIndex = 30;  // colour number 31

void PlayClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

}  // namespace

void CanvasControls::describe(engine::ClassBuilder<CanvasControls>& c) {
    c.field("canvas", &CanvasControls::canvas)
        .field("panel", &CanvasControls::panel)
        .field("toolMarks", &CanvasControls::toolMarks)
        .field("colorRing", &CanvasControls::colorRing)
        .field("eraserMark", &CanvasControls::eraserMark)
        .method("FillClicked", &CanvasControls::FillClicked)
        .method("RoundBrushClicked", &CanvasControls::RoundBrushClicked)
        .method("PatternClicked", &CanvasControls::PatternClicked)
        .method("UndoClicked", &CanvasControls::UndoClicked)
        .method("RedoClicked", &CanvasControls::RedoClicked)
        .method("ClearConfirmed", &CanvasControls::ClearConfirmed)
        .method("ShowMarks", &CanvasControls::ShowMarks);
}

void CanvasControls::FillClicked() { ChooseTool(&Pigmora::SetDrawModeFill); }

void CanvasControls::RoundBrushClicked() { ChooseTool(&Pigmora::SetDrawModeBrush); }

// A tap whose name is no number, or lies outside 1 to the pattern count, only clicks: the panel
// stays open and the mode is kept.
void CanvasControls::PatternClicked(engine::Object* item) {
    PlayClick();
    auto number = item ? ItemNumber(item->name()) : std::nullopt;
    Pigmora* target = canvas.get();
    if (!number || !target || *number < 1 || static_cast<std::size_t>(*number) > target->customPatterns.size())
        return;
    // Names count from 1 and the list from 0, so "07" selects index 6. The index is set first
    // because the read below is given none.
    target->selectedPattern = *number - 1;
    target->ReadCurrentCustomPattern();
    target->SetDrawModePattern();
    if (panel) panel->CrossBtnClicked();
    ShowMarks();
}

void CanvasControls::UndoClicked() {
    PlayClick();
    if (canvas) canvas->DoUndo();
}

void CanvasControls::RedoClicked() {
    PlayClick();
}

void CanvasControls::ClearConfirmed() {
    PlayClick();
    if (canvas) canvas->ClearImage();
    if (panel) panel->CrossBtnClicked();
}

void CanvasControls::ShowMarks() {
    Pigmora* target = canvas.get();
    if (!target) return;
    // The mode's numeric value is the index into toolMarks, so the order of that list must match
    // the enum; a mode past its end turns every mark off.
    const auto mode = static_cast<std::size_t>(target->drawMode);
    for (std::size_t i = 0; i < toolMarks.size(); ++i)
        if (toolMarks[i]) toolMarks[i]->set_active(i == mode);

    GameManager* app = GameManager::Instance();
    // Without a GameManager, -1 matches neither the eraser nor a swatch, so both marks are hidden.
    const std::int32_t index = app ? app->colorIndex : -1;
    if (eraserMark) eraserMark->set_active(index == kEraserColorIndex);
    if (!colorRing) return;
    engine::Object* swatch = nullptr;
    if (panel && index >= 0 && static_cast<std::size_t>(index) < panel->colors.size())
        swatch = panel->colors[static_cast<std::size_t>(index)].get();
    colorRing->set_active(swatch != nullptr);
    if (!swatch) return;
    // Over the swatch, keeping the ring's own depth.
    if (swatch->parent() == colorRing->parent()) {
        // Local positions are comparable only under a shared parent; otherwise world positions are
        // used.
        const engine::Vec3 p = swatch->local_position();
        colorRing->set_local_position({p.x, p.y, colorRing->local_position().z});
    } else {
        const engine::Vec3 p = swatch->position();
        colorRing->set_position({p.x, p.y, colorRing->position().z});
    }
}

void CanvasControls::ChooseTool(void (Pigmora::*setMode)()) {
    PlayClick();
    if (Pigmora* target = canvas.get()) (target->*setMode)();
    if (panel) panel->CrossBtnClicked();
    ShowMarks();
}

}  // namespace chromble
