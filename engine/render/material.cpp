/*
 * Converts shaders to and from their names, and keeps a material's textures in a two-element array
 * addressed by slot name. Lookups and stores both go through slot_index, which decides from the
 * current shader how many slots exist, so the same name can resolve under one shader and fail
 * under another.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace engine {

std::string_view shader_name(Shader shader) {
    return shader == Shader::Textured ? "Textured" : shader == Shader::Canvas ? "Canvas" : "Multiply";
}

bool parse_shader(std::string_view name, Shader& shader) {
    if (name == "Textured") {
        shader = Shader::Textured;
        return true;
    }
    if (name == "Canvas") {
        shader = Shader::Canvas;
        return true;
    }
    if (name == "Multiply") {
        shader = Shader::Multiply;
        return true;
    }
    // An unknown name leaves the caller's value as it was.
    return false;
}

Material::Material(Shader shader, std::string name) : shader_(shader), name_(std::move(name)) {}

int Material::slot_index(std::string_view slot) const {
    // "_MaskTex" gives 1 under Canvas but -1 under Textured or Multiply, because the loop then
    // stops after index 0.
    int slots = shader_ == Shader::Canvas ? 2 : 1;
    for (int i = 0; i < slots; ++i) {
        if (slot_names[static_cast<std::size_t>(i)] == slot) return i;
    }
    return -1;
}

void Material::set_shader(Shader shader) {
    shader_ = shader;
    // Without this the old mask would reappear once the shader went back to Canvas.
    if (shader_ != Shader::Canvas) textures_[1] = nullptr;
}

bool Material::has_texture(std::string_view slot) const { return slot_index(slot) >= 0; }

AssetPtr<Texture2D> Material::texture(std::string_view slot) const {
    int i = slot_index(slot);
    return i < 0 ? nullptr : textures_[static_cast<std::size_t>(i)];
}

bool Material::set_texture(std::string_view slot, AssetPtr<Texture2D> texture) {
    int i = slot_index(slot);
    if (i < 0) {
        log::warning("Material '", name_, "': shader ", shader_name(shader_), " has no texture slot '", slot, "'");
        return false;
    }
    textures_[static_cast<std::size_t>(i)] = std::move(texture);
    return true;
}

}  // namespace engine
