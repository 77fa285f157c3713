/*
 * Adds the render layer's concrete component classes to a component registry.
 */
#include "engine/render/render_registration.h"

#include "engine/core/component_registry.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

// Renderer has no entry of its own, being abstract through draw_item; a further component class
// needs its own add call here.
void register_render_components(ComponentRegistry& registry) {
    registry.add<Camera>();
    registry.add<MeshFilter>();
    registry.add<MeshRenderer>();
    registry.add<SpriteRenderer>();
    registry.add<BoxCollider>();
    registry.add<MeshCollider>();
}

}  // namespace engine
