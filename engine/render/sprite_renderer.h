#pragma once
// A texture on a quad of `size` world units (times the object's scale), placed so that its
// `pivot` (0..1 across the quad; (0.5, 0.5), the default, is the centre) sits on the object, tinted by `color` and drawn straight-alpha over what is below. The small picture
// widget that UI and the canvas's preview build on.
//
// With a `border` ([left, bottom, right, top] in texels) the texture is drawn in nine slices:
// the corners keep their size (one texel a unit, shrunk evenly only where the quad is too
// small for them), the edges stretch along one axis and the middle along both — a rounded
// plate or frame of any size.
//
// Scene fields: texture (asset path), size ([w, h]), pivot ([x, y]), border ([l, b, r, t]),
// color, multiply, sortingOrder.

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    static constexpr const char* class_name = "SpriteRenderer";
    static void describe(ClassBuilder<SpriteRenderer>& c);

    AssetPtr<Texture2D> texture;  // none: a plain quad of `color`
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec4 border;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool multiply = false;  // multiplied into what is below (Shader::Multiply) instead of over it

    bool draw_item(DrawItem& item) override;

private:
    void build_quad(int texture_width, int texture_height);

    Mesh quad_;
    // What quad_ was built for.
    Vec2 quad_size_{0.0f, 0.0f};
    Vec2 quad_pivot_{0.5f, 0.5f};
    Vec4 quad_border_;
    int quad_texture_w_ = 0, quad_texture_h_ = 0;
    Material material_{Shader::Textured, "Sprite"};
};

}  // namespace engine
