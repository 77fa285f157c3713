/*
 * Turns the sprite's size, pivot, texture and color into a two-triangle quad and a material for
 * the draw item, which points at both inside this object.
 */
#include "engine/render/sprite_renderer.h"

namespace engine {

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    Renderer::describe(c);
    c.field("texture", &SpriteRenderer::texture)
        .field("size", &SpriteRenderer::size)
        .field("pivot", &SpriteRenderer::pivot)
        .field("color", &SpriteRenderer::color);
}

bool SpriteRenderer::draw_item(DrawItem& item) {
    if (size.x == 0.0f || size.y == 0.0f) return false;
    // The quad is rebuilt only when size or pivot differs from the last build. A width of 2 with
    // pivot.x 0.5 spans x from -1 to 1.
    if (!(quad_size_ == size) || !(quad_pivot_ == pivot)) {
        const float x0 = -size.x * pivot.x, x1 = x0 + size.x;
        const float y0 = -size.y * pivot.y, y1 = y0 + size.y;
        quad_.set_vertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        quad_.set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        quad_.set_triangles({0, 1, 2, 0, 2, 3});
        quad_size_ = size;
        quad_pivot_ = pivot;
    }
    material_.set_main_texture(texture);
    material_.set_color(color);
    place(item);
    item.mesh = &quad_;
    item.material = &material_;
    return true;
}

}  // namespace engine
