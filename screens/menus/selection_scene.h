#pragma once
// SelectionScene: the mode choice — colour an outline picture, or draw on paper.

#include "app/base_panel.h"

namespace chromble {

class SelectionScene : public BasePanel {
public:
    static constexpr const char* class_name = "SelectionScene";
    static void describe(engine::ClassBuilder<SelectionScene>& c);

    // Colour mode: on to the category grid.
    void ColoringClicked();
    // Draw mode: straight to the workspace.
    void DrawClicked();
};

}  // namespace chromble
