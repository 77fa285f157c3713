/*
 * Builds a material from the described fields on first use, then fills draw items from it and the
 * object's MeshFilter. Since draw_item itself calls material(), the first frame with a mesh fixes
 * the material, and later edits of the fields no longer reach it.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/object.h"
#include "engine/render/mesh_filter.h"

namespace engine {

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
    Renderer::describe(c);
    c.field("materialName", &MeshRenderer::material_name)
        .field("shader", &MeshRenderer::shader, {{"Textured", Shader::Textured}, {"Canvas", Shader::Canvas}, {"Multiply", Shader::Multiply}})
        .field("mainTexture", &MeshRenderer::main_texture)
        .field("maskTexture", &MeshRenderer::mask_texture)
        .field("color", &MeshRenderer::color);
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!material_made_) {
        material_ = std::make_shared<Material>(shader, material_name);
        material_->set_main_texture(main_texture);
        // The other shaders have no mask slot, and set_texture would log a warning.
        if (shader == Shader::Canvas) material_->set_texture(mask_texture_slot, mask_texture);
        material_->set_color(color);
        material_made_ = true;
    }
    return material_;
}

void MeshRenderer::set_material(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Set for null too, so material() returns that null instead of building one from the fields.
    material_made_ = true;
}

bool MeshRenderer::draw_item(DrawItem& item) {
    const MeshFilter* filter = object().get_component<MeshFilter>();
    if (!filter || !filter->mesh || !material()) return false;
    place(item);
    item.mesh = filter->mesh.get();
    item.material = material_.get();
    return true;
}

}  // namespace engine
