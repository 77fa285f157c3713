/*
 * Works out the local positions of an object's active children from their order in the child list.
 * This happens at once in Reposition, which enabling also calls, or later: mark_dirty hands the
 * grid to the world's UiInput, and the dirty flag stops it being queued again until Reposition
 * clears it.
 */
#include "ui/grid.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "ui/ui_input.h"

namespace ui {

void Grid::describe(engine::ClassBuilder<Grid>& c) {
    c.field("cellSize", &Grid::cell_size)
        .field("perLine", &Grid::per_line)
        .field("arrangement", &Grid::arrangement, {{"rows", Arrangement::Rows}, {"columns", Arrangement::Columns}})
        .field("origin", &Grid::origin, {{"centre", GridOrigin::Centre}, {"topLeft", GridOrigin::TopLeft}})
        .method("Reposition", &Grid::Reposition);
}

void Grid::on_enable() { Reposition(); }

void Grid::mark_dirty() {
    if (dirty_) return;
    dirty_ = true;
    if (UiInput* input = UiInput::of(world())) input->queue_grid(*this);
}

void Grid::Reposition() {
    dirty_ = false;
    std::vector<engine::Object*> items;
    for (engine::Object* child : object().children())
        if (child->active_self() && !child->pending_destroy()) items.push_back(child);
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    const int line = per_line > 0 ? std::min(per_line, n) : n;  // cells along a line
    // Rounded up, so a last line that is not full still counts: 7 items with perLine 3 make 3
    // lines, and in rows the last item lands in column 0, row 2.
    const int lines = (n + line - 1) / line;
    const bool rows = arrangement == Arrangement::Rows;
    const int cols = rows ? line : lines, row_count = rows ? lines : line;
    // Cell centres of a block centred on the grid's origin, or hanging from it; the first cell
    // is top left.
    const bool centred = origin == GridOrigin::Centre;
    // Half the distance between the first and last centres: 3 columns of 200 sit at -200, 0 and
    // 200, while a top left origin starts them at 100.
    const float x0 = centred ? -0.5f * static_cast<float>(cols - 1) * cell_size.x : 0.5f * cell_size.x;
    const float y0 = centred ? 0.5f * static_cast<float>(row_count - 1) * cell_size.y : -0.5f * cell_size.y;
    for (int i = 0; i < n; ++i) {
        const int along = i % line, across = i / line;
        const int col = rows ? along : across, row = rows ? across : along;
        engine::Object* o = items[static_cast<std::size_t>(i)];
        const engine::Vec3 p = o->local_position();
        // Rows are subtracted because y grows upwards; z stays as the child had it.
        o->set_local_position({x0 + static_cast<float>(col) * cell_size.x, y0 - static_cast<float>(row) * cell_size.y, p.z});
    }
}

}  // namespace ui
