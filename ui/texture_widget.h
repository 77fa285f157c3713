#pragma once
// A picture widget: a texture (or none: it then draws nothing) tinted by `tint`, `size` UI
// units large, drawn by a SpriteRenderer on the same object (made when missing) at the
// widget's pivot and depth (the renderer's sortingOrder).
//
// Scene fields: the Widget fields, texture (asset path, e.g. "UI/Icons/star"; a path that does
// not load draws nothing, logged), tint (colour), pixelPerfect (size = the texture's size in
// texels, one UI unit each).
// Described method: SetTexture (an asset path).
//
// One widget per object: a TextureWidget and a Label on the same object would share its
// renderer.

#include <string>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "ui/widget.h"

namespace engine {
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace ui {

class TextureWidget : public Widget {
public:
    static constexpr const char* class_name = "TextureWidget";
    static void describe(engine::ClassBuilder<TextureWidget>& c);

    engine::AssetPtr<engine::Texture2D> texture;
    engine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool pixel_perfect = false;

    // Run-time changes show in the frame they are made in.
    void set_texture(engine::AssetPtr<engine::Texture2D> t);
    const engine::AssetPtr<engine::Texture2D>& get_texture() const { return texture; }
    // Loads a texture by asset path; a path that does not load clears it (logged).
    void SetTexture(const std::string& path);
    void set_tint(engine::Color c);
    // Size becomes the texture's size in texels (no texture: unchanged).
    void make_pixel_perfect();

    // The renderer that draws it (null before the widget is created).
    engine::SpriteRenderer* sprite() const;

protected:
    void on_create() override;
    void apply_layout() override;
    void apply_look() override;

private:
    void sync_renderer();
};

}  // namespace ui
