#pragma once
// Makes a scroll list endless: put it on the list's content. Items that leave the window by
// more than half the item spacing on one side are moved to the other end, so they keep their
// order around the loop (a, b, c, a, b, c ...). Works on the active children of the content,
// spaced evenly as a one-line Grid lays them out. Runs only when the content moves.
//
// Scene field: spacing (UI units between item centres along the list; 0: from the grid's cell).

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace ui {

class ScrollList;

class WrapAroundContent : public engine::Component {
public:
    static constexpr const char* class_name = "WrapAroundContent";
    static void describe(engine::ClassBuilder<WrapAroundContent>& c);

    float spacing = 0.0f;

    // Recycles the items that went out of the window; the list calls it whenever it moves.
    void wrap(const ScrollList& list);
    float item_spacing() const;
};

}  // namespace ui
