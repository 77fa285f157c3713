#pragma once
// What a mesh is drawn with: a shader (one of the built-in ones), a name, named texture slots
// and a tint colour.
//
// Built-in shaders and their slots:
//   Shader::Textured  "_MainTex"              texture x tint, blended straight-alpha "over"
//   Shader::Canvas    "_MainTex", "_MaskTex"  the mask drawn over the paint (outlines stay on
//                                             top, a paper's grain shows through the paint),
//                                             the result blended "over" like Textured
//   Shader::Multiply  "_MainTex"              texture x tint multiplied into what is below, by
//                                             its alpha: white leaves it, black stays black (a
//                                             paper's grain in the paint)
// An empty slot samples as opaque white for "_MainTex" and as fully transparent for "_MaskTex".

#include <array>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/render/texture2d.h"

namespace engine {

enum class Shader { Textured, Canvas, Multiply };

// The shader's name as scene files write it: "Textured", "Canvas" or "Multiply"; parse_shader returns
// false for any other text.
std::string_view shader_name(Shader shader);
bool parse_shader(std::string_view name, Shader& shader);

inline constexpr std::string_view main_texture_slot = "_MainTex";
inline constexpr std::string_view mask_texture_slot = "_MaskTex";

class Material : public Asset {
public:
    explicit Material(Shader shader = Shader::Textured, std::string name = {});

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    Shader shader() const { return shader_; }
    // Changing the shader keeps the textures of the slots the new shader also has.
    void set_shader(Shader shader);

    // True when the shader has a texture slot of that name.
    bool has_texture(std::string_view slot) const;
    // The texture in the slot; null when the slot is empty or the shader has no such slot.
    AssetPtr<Texture2D> texture(std::string_view slot) const;
    // Puts texture (null empties it) into the slot. Returns false, with a warning logged and
    // nothing stored, when the shader has no such slot.
    bool set_texture(std::string_view slot, AssetPtr<Texture2D> texture);

    // Shorthands for "_MainTex".
    AssetPtr<Texture2D> main_texture() const { return texture(main_texture_slot); }
    void set_main_texture(AssetPtr<Texture2D> texture) { set_texture(main_texture_slot, std::move(texture)); }

    // Multiplies the sampled colour (all shaders); opaque white by default.
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }

private:
    static constexpr std::array<std::string_view, 2> slot_names{main_texture_slot, mask_texture_slot};
    int slot_index(std::string_view slot) const;

    Shader shader_;
    std::string name_;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<AssetPtr<Texture2D>, 2> textures_;
};

}  // namespace engine
