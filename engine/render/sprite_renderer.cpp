/*
 * Builds the mesh a sprite is drawn with and fills in the renderer's draw item. draw_item compares
 * the current size, pivot, border and texture dimensions with those the mesh was last built for,
 * and calls build_quad only when one differs. Shader, texture and colour are set on the material
 * at each draw instead, since they don't affect the geometry. The item receives pointers to
 * members of this object, so the object has to stay alive and in place while the item is in use.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/texture2d.h"

namespace engine {

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    Renderer::describe(c);
    c.field("texture", &SpriteRenderer::texture)
        .field("size", &SpriteRenderer::size)
        .field("pivot", &SpriteRenderer::pivot)
        .field("border", &SpriteRenderer::border)
        .field("color", &SpriteRenderer::color)
        .field("multiply", &SpriteRenderer::multiply);
}

namespace {

// Cut positions along one side: the two ends, with the border widths inside them (shrunk
// together when they do not fit).
void cuts(float start, float length, float lo, float hi, float out[4]) {
    // A negative border width counts as none.
    lo = std::max(lo, 0.0f);
    hi = std::max(hi, 0.0f);
    const float room = std::abs(length);
    if (lo + hi > room && lo + hi > 0.0f) {
        // Scaling both widths by one factor keeps their ratio: 30 and 10 in a room of 20 give k =
        // 0.5, so 15 and 5, and the two inner cuts meet.
        const float k = room / (lo + hi);
        lo *= k;
        hi *= k;
    }
    // A negative length runs downwards from start, and the borders must still point inwards: start
    // 0, length -10, lo 2, hi 3 gives 0, -2, -7, -10.
    const float dir = length < 0.0f ? -1.0f : 1.0f;
    out[0] = start;
    out[1] = start + dir * lo;
    out[2] = start + length - dir * hi;
    out[3] = start + length;
}

}  // namespace

void SpriteRenderer::build_quad(int tw, int th) {
    const float x0 = -size.x * pivot.x, y0 = -size.y * pivot.y;
    const bool sliced = tw > 0 && th > 0 && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0);
    if (!sliced) {
        const float x1 = x0 + size.x, y1 = y0 + size.y;
        quad_.set_vertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        quad_.set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        quad_.set_triangles({0, 1, 2, 0, 2, 3});
        return;
    }
    float xs[4], ys[4];
    cuts(x0, size.x, border.x, border.z, xs);
    cuts(y0, size.y, border.y, border.w, ys);
    // Taken from the unshrunk border, so a corner squeezed on the quad still shows its whole part
    // of the texture. A left border of 8 in a 32 texel wide texture puts the cut at u = 0.25.
    const float us[4] = {0.0f, std::clamp(border.x / static_cast<float>(tw), 0.0f, 1.0f),
                         1.0f - std::clamp(border.z / static_cast<float>(tw), 0.0f, 1.0f), 1.0f};
    const float vs[4] = {0.0f, std::clamp(border.y / static_cast<float>(th), 0.0f, 1.0f),
                         1.0f - std::clamp(border.w / static_cast<float>(th), 0.0f, 1.0f), 1.0f};
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            vertices.push_back({xs[i], ys[j], 0});
            uv.push_back({us[i], vs[j]});
        }
    std::vector<int> triangles;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1]) continue;  // an empty slice
            // Vertices were pushed row by row, four to a row, so the middle slice (i = 1, j = 1)
            // has corners 5, 9, 10 and 6. The winding is the same as that of the plain quad.
            const int a = j * 4 + i, b = (j + 1) * 4 + i, c = b + 1, d = a + 1;
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    quad_.set_vertices(std::move(vertices));
    quad_.set_uv(std::move(uv));
    quad_.set_triangles(std::move(triangles));
}

bool SpriteRenderer::draw_item(DrawItem& item) {
    // Also ensures that the first real draw builds the mesh: quad_size_ starts at zero, which no
    // size passing this test can equal.
    if (size.x == 0.0f || size.y == 0.0f) return false;
    const int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
    // Only the texture's dimensions enter the uv, so swapping in another texture of the same size
    // keeps the mesh.
    if (!(quad_size_ == size) || !(quad_pivot_ == pivot) || !(quad_border_ == border) || tw != quad_texture_w_ ||
        th != quad_texture_h_) {
        build_quad(tw, th);
        quad_size_ = size;
        quad_pivot_ = pivot;
        quad_border_ = border;
        quad_texture_w_ = tw;
        quad_texture_h_ = th;
    }
    material_.set_shader(multiply ? Shader::Multiply : Shader::Textured);
    material_.set_main_texture(texture);
    material_.set_color(color);
    place(item);
    item.mesh = &quad_;
    item.material = &material_;
    return true;
}

}  // namespace engine
