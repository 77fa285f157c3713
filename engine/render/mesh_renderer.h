#pragma once
// Draws the object's MeshFilter mesh with a material.
//
// Scene fields: materialName, shader ("Textured" or "Canvas"), mainTexture, maskTexture
// (asset paths), color (tint), sortingOrder. They make the renderer's own material the first
// time material() is asked for (or the first frame it draws); later changes go through
// material().

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    static constexpr const char* class_name = "MeshRenderer";
    static void describe(ClassBuilder<MeshRenderer>& c);

    std::string material_name;
    Shader shader = Shader::Textured;
    AssetPtr<Texture2D> main_texture;
    AssetPtr<Texture2D> mask_texture;  // used by the canvas shader only
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    // This renderer's material; made from the fields above on first use.
    const std::shared_ptr<Material>& material();
    // Draws with another material from now on (null: nothing is drawn).
    void set_material(std::shared_ptr<Material> material);

    bool draw_item(DrawItem& item) override;

private:
    std::shared_ptr<Material> material_;
    bool material_made_ = false;
};

}  // namespace engine
