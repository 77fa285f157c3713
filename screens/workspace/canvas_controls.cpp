/*
 * Keeps painting steps and sticker steps in one undo order and keeps the tool bar, palette and
 * pop-up marks in line with the canvas. The stack steps_ holds runs of canvas steps, counted only,
 * and single sticker steps, which carry what is needed to reverse them. Sync adds new canvas steps
 * to the stack, and it has to run before a sticker step is pushed or a step is taken back, or the
 * order is lost. Handlers that change the tool or a choice finish with ShowMarks, while the undo
 * and redo buttons are also checked each frame.
 */
#include "screens/workspace/canvas_controls.h"

#include <cstdio>
#include <string>

#include "app/game_manager.h"
#include "audio/sound_manager.h"
#include "catalog/decoration_list.h"
#include "engine/core/world.h"
#include "screens/workspace/choice_marks.h"
#include "screens/workspace/recent_colours.h"
#include "screens/workspace/tool_button.h"
#include "ui/button.h"
#include "ui/texture_widget.h"

namespace chromble {

namespace {

// Item names are their numbers, two digits ("01").
std::string ItemName(std::int32_t number) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(number));
    return name;
}

// The picture on a grid's item of that name.
const ui::TextureWidget* ItemPicture(engine::Object* grid, const std::string& name) {
    if (!grid) return nullptr;
    // Looks at direct children only, and gives null when no item has the name or the item has no
    // Picture child.
    for (engine::Object* item : grid->children())
        if (item->name() == name)
            for (engine::Object* child : item->children())
                if (child->name() == "Picture") return child->get_component<ui::TextureWidget>();
    return nullptr;
}

}  // namespace

void CanvasControls::describe(engine::ClassBuilder<CanvasControls>& c) {
    c.field("canvas", &CanvasControls::canvas)
        .field("panel", &CanvasControls::panel)
        .method("PatternClicked", &CanvasControls::PatternClicked)
        .method("UndoClicked", &CanvasControls::UndoClicked)
        .method("RedoClicked", &CanvasControls::RedoClicked)
        .method("ClearConfirmed", &CanvasControls::ClearConfirmed)
        .method("ShowMarks", &CanvasControls::ShowMarks);
}

void CanvasControls::on_first_frame() {
    // Straight to this canvas: the app state's link may still name none, or the last canvas,
    // until this one's own first frame has run.
    GameManager* app = GameManager::Instance();
    Pigmora* target = canvas.get();
    // The index is checked at both ends, so a negative or outdated colour index leaves the canvas
    // with its own colour.
    if (app && target && app->colorIndex >= 0 && static_cast<std::size_t>(app->colorIndex) < app->colors.size())
        target->ApplyPaintColor(engine::round_to_color32(app->colors[static_cast<std::size_t>(app->colorIndex)]));
    ShowMarks();
    ShowUndoState();
}

void CanvasControls::ChooseMode(DrawMode mode) {
    PlayClick();
    if (Pigmora* target = canvas.get()) target->drawMode = mode;
    if (panel) panel->CrossBtnClicked();
    ShowMarks();
}

void CanvasControls::PatternClicked(engine::Object* item) {
    PlayClick();
    std::int32_t number = 0;
    Pigmora* target = canvas.get();
    if (!item || !target || !parse_item_number(item->name(), number) || number < 1 ||
        static_cast<std::size_t>(number) > target->customPatterns.size())
        return;
    // Item numbers start at 1 and patterns at 0, so item "03" selects pattern 2. The index is set
    // first because the next call takes no argument.
    target->selectedPattern = number - 1;
    target->ReadCurrentCustomPattern();
    target->SetDrawModePattern();
    if (panel) panel->CrossBtnClicked();
    ShowMarks();
}

void CanvasControls::UndoClicked() {
    PlayClick();
    Pigmora* target = canvas.get();
    if (!target) return;
    // Brings in strokes made since the last sticker step, so they are undone before that sticker.
    Sync();
    // With an empty stack the canvas is still asked, since its history may hold steps that are not
    // counted here.
    if (steps_.empty() || steps_.back().canvasSteps > 0) {
        target->DoUndo();
        // A run of 3 becomes 2. A run that reaches 0 must be removed, because a count of 0 marks a
        // sticker step.
        if (!steps_.empty() && --steps_.back().canvasSteps == 0) steps_.pop_back();
    } else {
        // Copied, because pop_back destroys the element that the next lines still need.
        const Step step = steps_.back();
        steps_.pop_back();
        if (engine::Object* sticker = step.sticker.get()) {
            if (step.placed) {
                // Undoing a placement hides the sticker and does not destroy it.
                sticker->set_active(false);
            } else {
                // Undoing a move puts back the position and whether the sticker was shown, and
                // sets its scale to 1.
                sticker->set_position(step.from);
                sticker->set_local_scale({1.0f, 1.0f, 1.0f});
                sticker->set_active(step.wasShown);
            }
        }
    }
    ShowUndoState();
}

void CanvasControls::RedoClicked() {
    PlayClick();
    Pigmora* target = canvas.get();
    if (!target) return;
    Sync();
    const std::size_t before = target->undoHistory().redo_count();
    target->DoRedo();
    // A drop in the redo count is the sign that DoRedo did something; without it no step is added.
    if (target->undoHistory().redo_count() < before) {
        if (steps_.empty() || steps_.back().canvasSteps == 0) steps_.push_back({});
        // Counted by hand to mirror UndoClicked: a run of 3 goes to 2 on undo and back to 3 here,
        // while seen_ stays as it is.
        ++steps_.back().canvasSteps;
    }
    ShowUndoState();
}

void CanvasControls::StickerPlaced(engine::Object& sticker) {
    // Paint done before the sticker must go below it on the stack, so the canvas is counted first.
    Sync();
    Step step;
    step.sticker = &sticker;
    step.placed = true;
    steps_.push_back(step);
    ShowUndoState();
}

void CanvasControls::StickerMoved(engine::Object& sticker, engine::Vec3 from, bool wasShown) {
    Sync();
    Step step;
    step.sticker = &sticker;
    step.from = from;
    step.wasShown = wasShown;
    steps_.push_back(step);
    ShowUndoState();
}

void CanvasControls::Sync() {
    Pigmora* target = canvas.get();
    if (!target) return;
    // Closes the step in progress first, so that the count read next includes it.
    target->CommitStep();
    const std::uint64_t recorded = target->undoHistory().recorded();
    // With nothing new it returns before pushing, since an empty run on top would be taken for a
    // sticker step.
    if (recorded <= seen_) return;
    if (steps_.empty() || steps_.back().canvasSteps == 0) steps_.push_back({});
    // The recorded count is treated as a running total: with seen_ at 5 and 7 recorded, the run on
    // top grows by 2.
    steps_.back().canvasSteps += recorded - seen_;
    seen_ = recorded;
}

void CanvasControls::on_frame() {
    Pigmora* target = canvas.get();
    if (!target) return;
    ShowUndoState();
}

void CanvasControls::ShowUndoState() {
    Pigmora* target = canvas.get();
    engine::Object* bar = panel ? panel->baseGrid.get() : nullptr;
    if (!target || !bar) return;
    const canvas::UndoHistory& history = target->undoHistory();
    // Checked on its own because this method does not call Sync, so a step in progress is not yet
    // in any count.
    const bool pending = target->HasPendingStep();
    const bool stickerOnTop = !steps_.empty() && steps_.back().canvasSteps == 0;
    const bool canUndo = stickerOnTop || pending || history.undo_count() > 0;
    const bool canRedo = !pending && history.redo_count() > 0;
    // Both shown values start at -1, which equals neither 0 nor 1, so the first call that gets
    // this far sets the buttons. After that the tool bar is walked only on a change.
    if (static_cast<int>(canUndo) == shownUndo_ && static_cast<int>(canRedo) == shownRedo_) return;
    shownUndo_ = canUndo;
    shownRedo_ = canRedo;
    for (engine::Object* tool : bar->children()) {
        auto* button = tool->get_component<ui::Button>();
        if (!button) continue;
        if (tool->name() == "undo") button->set_disabled(!canUndo);
        if (tool->name() == "redo") button->set_disabled(!canRedo);
    }
}

void CanvasControls::ClearConfirmed() {
    PlayClick();
    if (canvas) canvas->ClearImage();
    ShowUndoState();
    if (panel) panel->CrossBtnClicked();
}

void CanvasControls::ShowMarks() {
    Pigmora* target = canvas.get();
    if (!target) return;
    GameManager* app = GameManager::Instance();
    // Without a GameManager the index is -1, which matches no palette item, so every ring is
    // hidden.
    const std::int32_t index = app ? app->colorIndex : -1;
    if (!panel) return;
    // These flags are never reset, so a tool keeps the chosen shape or pattern as its icon after
    // the child moves to another tool.
    if (target->drawMode == DrawMode::CustomBrush) shapeChosen_ = true;
    if (target->drawMode == DrawMode::Pattern) patternChosen_ = true;
    // Turns the indexes from 0 into item names from "01": selectedBrush 4 gives "05".
    const std::string shape = ItemName(target->selectedBrush + 1), pattern = ItemName(target->selectedPattern + 1);
    if (engine::Object* bar = panel->baseGrid.get())
        for (ToolButton* tool : bar->get_components_in_children<ToolButton>(true)) {
            tool->ShowMark(target->drawMode, index);
            tool->ShowColour(target->paintColor);
            // The shapes and patterns tools show the one chosen, once the child has chosen.
            const bool shapes = shapeChosen_ && tool->selects() == DrawMode::CustomBrush;
            const bool patterns = patternChosen_ && tool->selects() == DrawMode::Pattern;
            // The tool's object name doubles as the name of its pop-up, so the two must stay equal
            // for the icon to be found.
            if (shapes || patterns)
                if (const ui::TextureWidget* picture = ItemPicture(PopUpGrid(tool->object().name()), shapes ? shape : pattern))
                    tool->ShowIcon(picture->get_texture(), picture->tint);
        }
    for (std::size_t i = 0; i < panel->colors.size(); ++i)
        if (engine::Object* item = panel->colors[i].get())
            if (engine::Object* ring = item->child(0)) ring->set_active(static_cast<std::int32_t>(i) == index);
    if (auto* recent = panel->object().get_component_in_children<RecentColours>(true)) recent->Note(index);
    ShowChoice(PopUpGrid("brush"), shape);
    ShowChoice(PopUpGrid("patterns"), pattern);
    ShowChoice(PopUpGrid("backgrounds"), panel->chosenBackground);
    ShowChoice(PopUpGrid("papers"), panel->chosenPaper);
}

engine::Object* CanvasControls::PopUpGrid(std::string_view name) const {
    if (!panel) return nullptr;
    // Searches the windows by name and then their direct children. Null means that the panel, the
    // window or its Grid was not found.
    for (const engine::Ref<engine::Object>& popUp : panel->popUpWindows)
        if (popUp && popUp->name() == name)
            for (engine::Object* child : popUp->children())
                if (child->name() == "Grid") return child;
    return nullptr;
}

}  // namespace chromble
