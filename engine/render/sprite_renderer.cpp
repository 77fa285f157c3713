#include "engine/render/sprite_renderer.h"

namespace engine {

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    Renderer::describe(c);
    c.field("texture", &SpriteRenderer::texture).field("size", &SpriteRenderer::size).field("color", &SpriteRenderer::color);
}

bool SpriteRenderer::draw_item(DrawItem& item) {
    if (size.x == 0.0f || size.y == 0.0f) return false;
    if (!(quad_size_ == size)) {
        const float w = size.x * 0.5f, h = size.y * 0.5f;
        quad_.set_vertices({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
        quad_.set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        quad_.set_triangles({0, 1, 2, 0, 2, 3});
        quad_size_ = size;
    }
    material_.set_main_texture(texture);
    material_.set_color(color);
    place(item);
    item.mesh = &quad_;
    item.material = &material_;
    return true;
}

}  // namespace engine
