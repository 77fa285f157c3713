/*
 * Keeps a SpriteRenderer on the same object in step with a widget's texture, size, pivot, depth
 * and tint. Texture changes and layouts end in sync_renderer, which copies the fields over and
 * finishes with apply_look for the colour; set_tint needs just that last step. The renderer is
 * looked up at each use rather than stored, so the code copes with there being none.
 */
#include "ui/texture_widget.h"

#include "engine/core/asset_resolver.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"

namespace ui {

namespace {

// Greyed out and faded: what a disabled button looks like.
engine::Color dim(engine::Color c) {
    const float grey = (c.r + c.g + c.b) / 3.0f;
    // Each channel goes halfway to the plain average and alpha drops to 55 %: opaque red (1, 0, 0,
    // 1) becomes about (0.67, 0.17, 0.17, 0.55).
    return {0.5f * c.r + 0.5f * grey, 0.5f * c.g + 0.5f * grey, 0.5f * c.b + 0.5f * grey, c.a * 0.55f};
}

}  // namespace

void TextureWidget::describe(engine::ClassBuilder<TextureWidget>& c) {
    Widget::describe(c);
    c.field("texture", &TextureWidget::texture)
        .field("tint", &TextureWidget::tint)
        .field("pixelPerfect", &TextureWidget::pixel_perfect)
        .method("SetTexture", &TextureWidget::SetTexture);
}

engine::SpriteRenderer* TextureWidget::sprite() const { return object().get_component<engine::SpriteRenderer>(); }

void TextureWidget::on_create() {
    if (!sprite()) object().add_component<engine::SpriteRenderer>();
    sync_renderer();
}

void TextureWidget::set_texture(engine::AssetPtr<engine::Texture2D> t) {
    texture = std::move(t);
    if (pixel_perfect) make_pixel_perfect();
    sync_renderer();
}

void TextureWidget::SetTexture(const std::string& path) {
    engine::AssetPtr<engine::Texture2D> t;
    if (engine::AssetResolver* assets = world().service<engine::AssetResolver>())
        t = engine::load_asset<engine::Texture2D>(*assets, path);
    if (!t) engine::log::warning("TextureWidget '", object().name(), "': no texture \"", path, "\"; it draws nothing");
    // A null t is passed on as well, so a failed load or a world without an AssetResolver clears
    // the old picture.
    set_texture(std::move(t));
}

void TextureWidget::set_tint(engine::Color c) {
    tint = c;
    apply_look();
}

void TextureWidget::make_pixel_perfect() {
    if (!texture) return;
    set_size({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

void TextureWidget::apply_layout() {
    // Set before the base layout runs, so that it works with the texture's size.
    if (pixel_perfect && texture) size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    Widget::apply_layout();
    sync_renderer();
}

void TextureWidget::apply_look() {
    if (engine::SpriteRenderer* s = sprite()) s->color = dimmed() ? dim(tint) : tint;
}

void TextureWidget::sync_renderer() {
    engine::SpriteRenderer* s = sprite();
    if (!s) return;
    // Scaled UI art wants smooth sampling; the texture is shared, and every UI use agrees.
    if (texture) texture->set_filter_mode(engine::FilterMode::Bilinear);
    s->texture = texture;
    s->size = size;
    s->pivot = pivot;
    s->sorting_order = depth;
    // The renderer is off while there is no texture and comes back on with the next one.
    s->set_enabled(texture != nullptr);
    apply_look();
}

}  // namespace ui
