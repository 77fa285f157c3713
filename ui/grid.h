#pragma once
// Lays out the active children of its object in cells of `cellSize` UI units: `perLine`
// cells to a row (arrangement "rows": left to right, rows top to bottom) or to a column
// ("columns": top to bottom, columns left to right); perLine 0 puts them all in one line.
// The block of cells is centred on the object, or with origin "topLeft" hangs from it to the
// right and down (a bar that grows by a column keeps its first cells where they were).
// Inactive children keep their place out of the count. Lays out when enabled and when Reposition is called (or a child is added
// through add_child); never per frame.
//
// Scene fields: cellSize ([w, h]), perLine, arrangement ("rows", "columns"), origin ("centre",
// "topLeft").
// Described method: Reposition.

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace ui {

enum class Arrangement { Rows, Columns };
enum class GridOrigin { Centre, TopLeft };

class Grid : public engine::Component {
public:
    static constexpr const char* class_name = "Grid";
    static void describe(engine::ClassBuilder<Grid>& c);

    engine::Vec2 cell_size{200.0f, 200.0f};
    int per_line = 0;
    Arrangement arrangement = Arrangement::Rows;
    GridOrigin origin = GridOrigin::Centre;

    // Places the active children now.
    void Reposition();
    // Repositions before the frame is drawn.
    void mark_dirty();
    bool dirty() const { return dirty_; }

protected:
    void on_enable() override;

private:
    friend class UiInput;
    bool dirty_ = false;
};

}  // namespace ui
