#pragma once
// A texture on a quad of `size` world units (times the object's scale), centred on the
// object, tinted by `color` and drawn straight-alpha over what is below. The small picture
// widget that UI and the canvas's preview build on.
//
// Scene fields: texture (asset path), size ([w, h]), color, sortingOrder.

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
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    bool draw_item(DrawItem& item) override;

private:
    Mesh quad_;
    Vec2 quad_size_{0.0f, 0.0f};
    Material material_{Shader::Textured, "Sprite"};
};

}  // namespace engine
