#include "engine/render/renderer.h"

#include "engine/core/object.h"

namespace engine {

void Renderer::place(DrawItem& item) const {
    const Object& o = object();
    item.position = o.position();
    item.scale = o.world_scale();
    item.layer = o.layer();
    item.sorting_order = sorting_order;
}

}  // namespace engine
