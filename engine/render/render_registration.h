#pragma once
// The render layer's component classes, for scene files: Camera, MeshFilter, MeshRenderer,
// SpriteRenderer, BoxCollider, MeshCollider. (The asset loader's PNG textures are
// registered by register_texture_loader, texture_loader.h.)

namespace engine {

class ComponentRegistry;

void register_render_components(ComponentRegistry& registry);

}  // namespace engine
