/*
 * Holds a texture, registered as a field by name, and a size that changes only when asked to match
 * that texture.
 */
#pragma once
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/texture2d.h"

namespace ui {
class TextureWidget : public engine::Component {
public:
    static constexpr const char* class_name = "TextureWidget";
    static void describe(engine::ClassBuilder<TextureWidget>& c) { c.field("texture", &TextureWidget::texture_); }
    const engine::AssetPtr<engine::Texture2D>& texture() const { return texture_; }
    void set_texture(engine::AssetPtr<engine::Texture2D> t) { texture_ = std::move(t); }
    // Setting a texture leaves the size alone until this is called; with no texture the old size
    // stays.
    void MakePixelPerfect() {
        if (texture_) size = {float(texture_->width()), float(texture_->height())};
    }
    engine::Vec2 size{0, 0};
    engine::AssetPtr<engine::Texture2D> texture_;
};
}  // namespace ui
