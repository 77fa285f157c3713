#pragma once
// The base of components that put something on screen (MeshRenderer, SpriteRenderer). The
// SceneRenderer asks every active, enabled one for a draw item each frame and draws it with
// each camera whose culling mask holds the object's layer.

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/render/software_renderer.h"

namespace engine {

class Renderer : public Component {
public:
    // Lower orders are drawn first (further back); within one order, items farther from the
    // camera are drawn first. Scene field: sortingOrder.
    int sorting_order = 0;

    template <class C> static void describe(ClassBuilder<C>& c) { c.field("sortingOrder", &Renderer::sorting_order); }

    // Fills item with what to draw this frame (mesh, material, placement, layer, order).
    // Returns false when there is nothing to draw. The pointers stay valid until the next
    // frame's destruction section.
    virtual bool draw_item(DrawItem& item) = 0;

    // Draws only the part inside `local_rect`, given in the units of `owner` (its world
    // position plus its world scale times the rect), so the window follows the owner when it
    // moves: a scroll list clips its items this way. A destroyed owner clips nothing.
    void set_clip(const Object& owner, Rect local_rect);
    void clear_clip();
    bool clipped() const { return !clip_owner_.empty(); }
    // The clip in world x/y now; false when there is none.
    bool clip_rect(Rect& world) const;

protected:
    // Placement, layer and order from the object; mesh and material are left to the caller.
    void place(DrawItem& item) const;

private:
    Ref<Object> clip_owner_;
    Rect clip_local_;
};

}  // namespace engine
