#include "ui/label.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/io/catalogue.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "ui/text_rasteriser.h"
#include "ui/ui_root.h"

namespace ui {

namespace {
// The first `n` code points of a UTF-8 text (a stray byte counts as one).
std::string_view cut_to_length(std::string_view utf8, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < utf8.size(); ++count) {
        if (count == n) return utf8.substr(0, at);
        ++at;
        while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
    }
    return utf8;
}

// The last text set, while a label still shows it: a label drawn over a shadow of itself (the
// gate's title letters) asks for the same text in the same style right after it, and the two
// share one texture instead of setting the glyphs twice. Label textures are never written.
struct LastSet {
    std::string text;
    TextStyle style;
    float height_limit = 0.0f;
    std::weak_ptr<engine::Texture2D> texture;
    int missing_glyphs = 0;
};

LastSet& last_set() {
    static LastSet last;
    return last;
}
}  // namespace

void Label::describe(engine::ClassBuilder<Label>& c) {
    Widget::describe(c);
    c.field("text", &Label::text)
        .field("fontSize", &Label::font_size)
        .field("color", &Label::color)
        .field("bold", &Label::bold)
        .field("alignment", &Label::alignment,
               {{"left", TextAlign::Left}, {"centre", TextAlign::Centre}, {"center", TextAlign::Centre},
                {"right", TextAlign::Right}})
        .field("wrapWidth", &Label::wrap_width)
        .field("maxLength", &Label::max_length)
        .field("translate", &Label::translate)
        .field("maxHeight", &Label::max_height)
        .method("SetText", &Label::SetText);
}

void Label::on_create() {
    sprite_ = object().get_component<engine::SpriteRenderer>();
    if (!sprite_) sprite_ = &object().add_component<engine::SpriteRenderer>();
    // Nothing to draw yet: apply_layout enables the sprite once there is a texture.
    sprite_->set_enabled(false);
}

void Label::set_text(std::string t) {
    if (t == text) return;
    text = std::move(t);
    mark_dirty();
}

void Label::set_color(engine::Color c) {
    color = c;
    apply_look();
}

void Label::set_font_size(float s) {
    if (s == font_size) return;
    font_size = s;
    mark_dirty();
}

void Label::refresh_now() { apply_layout(); }

// Screen pixels per UI unit of this label, in steps of 1/8, so the text is set at the
// resolution it is shown at and a small scale change (a bounce) does not set it again.
float Label::raster_scale() const {
    const UiRoot* root = ui_root();
    const engine::Camera* cam = root ? root->camera() : nullptr;
    float k = 1.0f;
    if (cam) k = std::abs(object().world_scale().y) * cam->view().pixels_per_unit();
    // Written as a negated test so that a NaN scale also falls back to 1. In the rounding below,
    // 1.3 becomes round(10.4) / 8 = 1.25.
    if (!(k > 0.0f)) k = 1.0f;
    return std::clamp(std::round(k * 8.0f) / 8.0f, 0.25f, 4.0f);
}

void Label::rasterise_if_changed() {
    const float k = raster_scale();
    const int language = engine::catalogue::generation();
    if (text == made_text_ && font_size == made_size_ && k == made_scale_ && wrap_width == made_wrap_ &&
        bold == made_bold_ && alignment == made_align_ && max_length == made_max_length_ && translate == made_translate_ &&
        language == made_language_ && max_height == made_max_height_)
        return;
    made_text_ = text;
    made_max_length_ = max_length;
    made_size_ = font_size;
    made_scale_ = k;
    made_wrap_ = wrap_width;
    made_bold_ = bold;
    made_align_ = alignment;
    made_translate_ = translate;
    made_language_ = language;
    made_max_height_ = max_height;
    ++rasterise_count_;

    // A right-to-left language mirrors the alignment of its lines.
    TextAlign align = alignment;
    if (translate && engine::catalogue::right_to_left() && align != TextAlign::Centre)
        align = align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
    TextStyle style;
    style.pixel_size = font_size * k;
    style.bold = bold;
    style.align = align == TextAlign::Left ? 0 : align == TextAlign::Right ? 2 : 1;
    style.wrap_width = wrap_width * k;
    const std::string full = translate ? engine::catalogue::tr(text) : text;
    shown_ = std::string(cut_to_length(full, static_cast<std::size_t>(std::max(0, max_length))));
    if (shown_.size() < full.size())
        engine::log::warning("Label \"", object().name(), "\": text cut to its ", max_length, " characters");
    const float height_limit = max_height > 0.0f ? max_height * k : 0.0f;
    LastSet& last = last_set();
    if (auto same = last.texture.lock();
        same && last.text == shown_ && last.style == style && last.height_limit == height_limit) {
        missing_glyphs_ = last.missing_glyphs;
        texture_ = std::move(same);
        size = {static_cast<float>(texture_->width()) / k, static_cast<float>(texture_->height()) / k};
        return;
    }
    const TextStyle asked = style;
    TextImage image = rasterise_text(shown_, style);
    for (float shrink = 0.92f; max_height > 0.0f && !image.refused && static_cast<float>(image.height) > max_height * k &&
                               shrink >= 0.6f;
         shrink *= 0.92f) {
        style.pixel_size = font_size * k * shrink;
        image = rasterise_text(shown_, style);
    }
    missing_glyphs_ = image.missing_glyphs;
    texture_ = image.width > 0 ? engine::Texture2D::from_rgba(image.width, image.height, std::move(image.rgba)) : nullptr;
    if (texture_) {
        texture_->set_filter_mode(engine::FilterMode::Bilinear);
        size = {static_cast<float>(image.width) / k, static_cast<float>(image.height) / k};
        last = {shown_, asked, height_limit, texture_, missing_glyphs_};
    } else {
        size = {0.0f, 0.0f};
    }
}

void Label::apply_layout() {
    // Comes first because it sets size, which the sprite receives below.
    rasterise_if_changed();
    Widget::apply_layout();
    if (!sprite_) return;
    sprite_->texture = texture_;
    sprite_->size = size;
    sprite_->pivot = pivot;
    sprite_->sorting_order = depth;
    sprite_->set_enabled(texture_ != nullptr);
    apply_look();
}

void Label::apply_look() {
    if (!sprite_) return;
    engine::Color c = color;
    if (dimmed()) c.a *= 0.55f;
    sprite_->color = c;
}

}  // namespace ui
