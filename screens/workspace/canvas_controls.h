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
// after the panel's handler), never per frame: toolMarks[i] is shown while the canvas's
// drawMode is i (Default, CustomBrush, FloodFill, Pattern); the palette item of the current
// colour shows its first child (its ring) and the others hide theirs; eraserMark shows while
// the eraser colour is in use.
//
// Scene fields: canvas, panel, toolMarks, eraserMark.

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
    std::vector<engine::Ref<engine::Object>> toolMarks;  // by DrawMode value
    engine::Ref<engine::Object> eraserMark;

    void FillClicked();
    void RoundBrushClicked();
    // Pattern item "01" ... : that pattern, in pattern mode. A name that is no pattern number
    // only clicks.
    void PatternClicked(engine::Object* item);
    void UndoClicked();
    void RedoClicked();
    // The confirm button of the clear pop-up: a blank page (undoable), pop-ups closed.
    void ClearConfirmed();
    void ShowMarks();

protected:
    // A fresh canvas starts with its authored colour, while the app state remembers the
    // colour chosen last (until the main menu resets it): the canvas takes that one, so the
    // marked swatch is the colour that paints.
    void on_first_frame() override;

private:
    void ChooseTool(void (Pigmora::*setMode)());
};

}  // namespace chromble
