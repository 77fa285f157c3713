#pragma once
// The base of every widget: a rectangle of `size` UI units whose `pivot` (0..1 across it;
// (0.5, 0.5) is the centre) sits on the object's position, an optional anchor that holds it
// to an edge of what its UI camera shows, and a draw order (`depth`).
//
// Scene fields: size ([w, h] UI units), pivot ([x, y]), anchor (none, centre, left, right,
// top, bottom, topLeft, topRight, bottomLeft, bottomRight, stretch, stretchTop,
// stretchBottom, stretchLeft, stretchRight, cover), anchorOffset ([x, y] UI units of the
// root), depth.
//
// Anchors are worked out in world space from the visible edges of the root's camera, so they
// hold under any parent scale (a panel squashed to 0.7 in x still touches the edge). Edge
// anchors put the widget's matching edge `anchorOffset` inside the visible edge (x for left
// and right, y for top and bottom); centre axes add the offset to the visible centre; the
// stretch anchors fill the visible width and/or height less the offset on both sides; cover
// grows or shrinks the widget evenly until it covers all that shows, centred (a background
// picture keeps its shape, the overflow is cut by the screen's edge). An axis
// a one-edge anchor does not name is centred ("left" is the middle of the left edge).
// Layout runs when something changes (the widget is enabled, resized, re-anchored, or the
// window changes size), before the frame is drawn; never per frame.

#include <span>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace ui {

class UiRoot;

enum class Anchor {
    None, Centre, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight,
    Stretch, StretchTop, StretchBottom, StretchLeft, StretchRight, Cover
};

inline constexpr engine::EnumName<Anchor> kAnchorNames[] = {
    {"none", Anchor::None}, {"centre", Anchor::Centre}, {"center", Anchor::Centre},
    {"left", Anchor::Left}, {"right", Anchor::Right}, {"top", Anchor::Top},
    {"bottom", Anchor::Bottom}, {"topLeft", Anchor::TopLeft}, {"topRight", Anchor::TopRight},
    {"bottomLeft", Anchor::BottomLeft}, {"bottomRight", Anchor::BottomRight},
    {"stretch", Anchor::Stretch}, {"stretchTop", Anchor::StretchTop},
    {"stretchBottom", Anchor::StretchBottom}, {"stretchLeft", Anchor::StretchLeft},
    {"stretchRight", Anchor::StretchRight}, {"cover", Anchor::Cover}};

class Widget : public engine::Component {
public:
    template <class C> static void describe(engine::ClassBuilder<C>& c) {
        c.field("size", &Widget::size)
            .field("pivot", &Widget::pivot)
            .field("anchor", &Widget::anchor, std::span<const engine::EnumName<Anchor>>(kAnchorNames))
            .field("anchorOffset", &Widget::anchor_offset)
            .field("depth", &Widget::depth);
    }

    engine::Vec2 size{100.0f, 100.0f};
    engine::Vec2 pivot{0.5f, 0.5f};
    Anchor anchor = Anchor::None;
    engine::Vec2 anchor_offset;
    int depth = 0;

    // Setters mark the layout dirty; it is redone before the frame is drawn.
    void set_size(engine::Vec2 s);
    void set_pivot(engine::Vec2 p);
    void set_anchor(Anchor a, engine::Vec2 offset = {});
    void set_depth(int d);

    // The rectangle on screen in world x/y (scale and pivot applied).
    engine::Rect world_rect() const;
    engine::Vec2 world_size() const;

    // Redo this widget's layout before the frame is drawn (once, however often it is asked).
    void mark_dirty();
    // Redo it now (the root's scale and the camera as they are now).
    void layout_now();

    // The nearest UiRoot above (or on) this object; null outside any root.
    UiRoot* ui_root() const;

    // A disabled button greys its widgets out.
    void set_dimmed(bool dimmed);
    bool dimmed() const { return dimmed_; }

protected:
    // Places an anchored widget; derived widgets then bring their renderer and collider in
    // line with the widget (call the base first).
    virtual void apply_layout();
    // The widget's look changed without its layout (tint, dimming).
    virtual void apply_look() {}
    void on_enable() override;

private:
    friend class UiInput;
    bool queued_ = false;
    bool dimmed_ = false;
};

}  // namespace ui
