#pragma once
// CanvasControls: the canvas's own on-screen controls in the workspace tool bar — tap-to-fill,
// the round brush, patterns, undo and clearing — and the marks that show a child which tool
// and which colour are in use.
//
// The tool buttons set the canvas's draw mode and close any open pop-up (which enables the
// canvas again), so the next touch on the page uses the new tool. Clearing is bound to the
// confirm button of its own pop-up, never to the tool-bar button itself.
//
// Marks are updated when a control or a palette/brush/eraser button is used (bind ShowMarks
// after the panel's handler), never per frame: each tool of the tool bar (ToolButton) shows its
// ring while it is the tool in use; the palette item of the current colour shows its first child
// (its ring) and the others hide theirs; the chosen shape, pattern, background and paper are
// marked in their pop-ups, and the shapes and patterns tools show the one chosen.
//
// Undo takes back the painting's steps and the stickers' (placing, moving, throwing away) in
// the order the child did them; undo and redo look disabled while there is nothing to take
// back or again (checked each frame against the canvas's step counts, two numbers).
//
// Scene fields: canvas, panel.

#include <cstdint>
#include <string_view>
#include <vector>

#include "canvas/pigmora.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "screens/workspace/coloring.h"

namespace chromble {

class CanvasControls : public engine::Component {
public:
    static constexpr const char* class_name = "CanvasControls";
    static void describe(engine::ClassBuilder<CanvasControls>& c);

    engine::Ref<Pigmora> canvas;
    engine::Ref<Coloring> panel;

    // The tool bar's tools: the canvas in that mode, pop-ups closed, marks shown.
    void ChooseMode(DrawMode mode);
    // Pattern item "01" ... : that pattern, in pattern mode. A name that is no pattern number
    // only clicks.
    void PatternClicked(engine::Object* item);
    void UndoClicked();
    void RedoClicked();
    // The confirm button of the clear pop-up: a blank page (undoable), pop-ups closed.
    void ClearConfirmed();
    void ShowMarks();
    // A sticker came onto the page, or a finger moved it (or threw it away) from `from`.
    void StickerPlaced(engine::Object& sticker);
    void StickerMoved(engine::Object& sticker, engine::Vec3 from, bool wasShown);

protected:
    // A fresh canvas starts with its authored colour, while the app state remembers the
    // colour chosen last (until the main menu resets it): the canvas takes that one, so the
    // marked swatch is the colour that paints.
    void on_first_frame() override;
    void on_frame() override;

private:
    // One thing undo can take back: a run of the canvas's own steps, or one sticker's.
    struct Step {
        std::uint64_t canvasSteps = 0;  // > 0: a run of canvas steps
        engine::Ref<engine::Object> sticker;
        bool placed = false;            // the sticker came onto the page (undo takes it away)
        engine::Vec3 from;              // else: where it was before the move
        bool wasShown = true;
    };
    // Counts the canvas's steps taken since the last look into the run on top.
    void Sync();
    void ShowUndoState();
    // The "Grid" of the pop-up of that name.
    engine::Object* PopUpGrid(std::string_view name) const;

    std::vector<Step> steps_;
    std::uint64_t seen_ = 0;
    int shownUndo_ = -1, shownRedo_ = -1;
    bool shapeChosen_ = false, patternChosen_ = false;

};

}  // namespace chromble
