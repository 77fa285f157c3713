/*
 * Fills the placement part of a draw item and keeps an optional clip rectangle in its owner's
 * units. place() converts that rectangle to world space on each call, so it follows the owner's
 * current position and scale.
 */
#include "engine/render/renderer.h"

#include <utility>

#include "engine/core/object.h"

namespace engine {

void Renderer::place(DrawItem& item) const {
    const Object& o = object();
    item.position = o.position();
    item.scale = o.world_scale();
    item.layer = o.layer();
    item.sorting_order = sorting_order;
    item.clipped = clip_rect(item.clip);
}

void Renderer::set_clip(const Object& owner, Rect local_rect) {
    clip_owner_ = const_cast<Object*>(&owner);
    clip_local_ = local_rect;
}

void Renderer::clear_clip() { clip_owner_ = nullptr; }

bool Renderer::clip_rect(Rect& world) const {
    const Object* owner = clip_owner_.get();
    if (!owner) return false;
    const Vec3 p = owner->position(), s = owner->world_scale();
    float x0 = p.x + s.x * clip_local_.x, x1 = p.x + s.x * clip_local_.xMax();
    float y0 = p.y + s.y * clip_local_.y, y1 = p.y + s.y * clip_local_.yMax();
    // A negative scale reverses the edges: local 0 to 10 with scale -2 and position 5 gives 5 and
    // -15, reordered to start at -15 with width 20.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    world = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace engine
