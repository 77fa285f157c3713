#include "screens/workspace/canvas_controls.h"

#include "app/game_manager.h"
#include "audio/sound_manager.h"
#include "catalog/decoration_list.h"
#include "engine/core/world.h"

namespace chromble {

namespace {

constexpr std::int32_t kEraserColorIndex = 30;  // colour number 31

}  // namespace

void CanvasControls::describe(engine::ClassBuilder<CanvasControls>& c) {
    c.field("canvas", &CanvasControls::canvas)
        .field("panel", &CanvasControls::panel)
        .field("toolMarks", &CanvasControls::toolMarks)
        .field("eraserMark", &CanvasControls::eraserMark)
        .method("FillClicked", &CanvasControls::FillClicked)
        .method("RoundBrushClicked", &CanvasControls::RoundBrushClicked)
        .method("PatternClicked", &CanvasControls::PatternClicked)
        .method("UndoClicked", &CanvasControls::UndoClicked)
        .method("RedoClicked", &CanvasControls::RedoClicked)
        .method("ClearConfirmed", &CanvasControls::ClearConfirmed)
        .method("ShowMarks", &CanvasControls::ShowMarks);
}

void CanvasControls::on_first_frame() {
    if (GameManager* app = GameManager::Instance()) app->SetBrushColor(app->colorIndex + 1);
    ShowMarks();
}

void CanvasControls::FillClicked() { ChooseTool(&Pigmora::SetDrawModeFill); }

void CanvasControls::RoundBrushClicked() { ChooseTool(&Pigmora::SetDrawModeBrush); }

void CanvasControls::PatternClicked(engine::Object* item) {
    PlayClick();
    std::int32_t number = 0;
    Pigmora* target = canvas.get();
    if (!item || !target || !parse_item_number(item->name(), number) || number < 1 ||
        static_cast<std::size_t>(number) > target->customPatterns.size())
        return;
    target->selectedPattern = number - 1;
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
    if (canvas) canvas->DoRedo();
}

void CanvasControls::ClearConfirmed() {
    PlayClick();
    if (canvas) canvas->ClearImage();
    if (panel) panel->CrossBtnClicked();
}

void CanvasControls::ShowMarks() {
    Pigmora* target = canvas.get();
    if (!target) return;
    const auto mode = static_cast<std::size_t>(target->drawMode);
    for (std::size_t i = 0; i < toolMarks.size(); ++i)
        if (toolMarks[i]) toolMarks[i]->set_active(i == mode);

    GameManager* app = GameManager::Instance();
    const std::int32_t index = app ? app->colorIndex : -1;
    if (eraserMark) eraserMark->set_active(index == kEraserColorIndex);
    if (!panel) return;
    for (std::size_t i = 0; i < panel->colors.size(); ++i)
        if (engine::Object* item = panel->colors[i].get())
            if (engine::Object* ring = item->child(0)) ring->set_active(static_cast<std::int32_t>(i) == index);
}

void CanvasControls::ChooseTool(void (Pigmora::*setMode)()) {
    PlayClick();
    if (Pigmora* target = canvas.get()) (target->*setMode)();
    if (panel) panel->CrossBtnClicked();
    ShowMarks();
}

}  // namespace chromble
