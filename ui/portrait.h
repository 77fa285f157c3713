#pragma once
// Portrait: how the object stands when its UI root lays out upright (a window taller than wide,
// with the root's portraitReferenceSize set). Each field given replaces the landscape value of
// the widget, grid, tween or transform on the same object while upright; the landscape values
// come back when the window turns back. Fields left out keep the landscape value.
//
// Scene fields: widget — anchor, anchorOffset, size, pivot; transform — position (local; with no
// anchor given, the widget is unanchored while upright), scale (local); grid — cellSize,
// perLine, arrangement; the tween's from and to (tweenFrom, tweenTo: a panel that pops in to
// another scale, a fan-out that folds out another way).
//
// The root applies it on every relayout before the widgets lay out; an object enabled later
// (a panel attached, a pop-up opened) takes its root's orientation when enabled.

#include <cstdint>
#include <optional>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "ui/grid.h"
#include "ui/widget.h"

namespace ui {

class Portrait : public engine::Component {
public:
    static constexpr const char* class_name = "Portrait";
    static void describe(engine::ClassBuilder<Portrait>& c);

    // Unset fields: NaN vectors, perLine -1, the enum fields' "keep".
    Anchor anchor = kKeepAnchor;
    engine::Vec2 anchorOffset = unset2();
    engine::Vec2 size = unset2();
    engine::Vec2 pivot = unset2();
    engine::Vec3 position = unset3();
    engine::Vec3 scale = unset3();
    engine::Vec2 cellSize = unset2();
    std::int32_t perLine = -1;
    Arrangement arrangement = kKeepArrangement;
    engine::Vec3 tweenFrom = unset3();
    engine::Vec3 tweenTo = unset3();

    // Stands the object upright or back in landscape (nothing when it already stands so).
    void Apply(bool upright);
    bool upright() const { return upright_; }

    static constexpr Anchor kKeepAnchor = static_cast<Anchor>(-1);
    static constexpr Arrangement kKeepArrangement = static_cast<Arrangement>(-1);

protected:
    void on_enable() override;

private:
    static engine::Vec2 unset2();
    static engine::Vec3 unset3();

    // The landscape values, kept the first time the object stands upright.
    struct Landscape {
        Anchor anchor;
        engine::Vec2 anchorOffset, size, pivot;
        engine::Vec3 position, scale;
        engine::Vec2 cellSize;
        std::int32_t perLine;
        Arrangement arrangement;
        engine::Vec3 tweenFrom, tweenTo;
    };
    std::optional<Landscape> landscape_;
    bool upright_ = false;
};

}  // namespace ui
