#pragma once
// A line (or a wrapped paragraph) of UTF-8 text, rasterised into a texture once per change of
// text, style or screen resolution and drawn by a SpriteRenderer on the same object. Latin
// text is set in Andika; characters Andika lacks (Chinese, Japanese, Korean) come from a Noto
// CJK font. The widget's size follows the text (in UI units); the pivot places it.
//
// Scene fields: the Widget fields (size is set from the text), text, fontSize (UI units, the
// line height's em), color, bold, alignment ("left", "centre", "right"; lines of a wrapped
// paragraph), wrapWidth (UI units; 0: no wrapping), translate (default true), maxHeight (UI
// units; 0: none), maxLength (characters shown; a longer text is cut there, with a warning). A
// text too large to set even so is not drawn (a warning).
// Described method: SetText.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "ui/widget.h"

namespace engine {
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace ui {

enum class TextAlign { Left, Centre, Right };

class Label : public Widget {
public:
    static constexpr const char* class_name = "Label";
    static void describe(engine::ClassBuilder<Label>& c);

    std::string text;
    float font_size = 32.0f;
    engine::Color color{0.2f, 0.2f, 0.25f, 1.0f};
    bool bold = false;
    TextAlign alignment = TextAlign::Centre;
    float wrap_width = 0.0f;
    // Shown through the message catalogue (text is the message id); off for what is no word
    // (digits, the letters of the app's name).
    bool translate = true;
    // UI units; 0: none. A text that would be taller is set smaller (down to 0.6 of fontSize)
    // until it fits: room for the longer languages.
    float max_height = 0.0f;
    int max_length = 2000;  // code points; a host message can set any text

    // Rasterised before the frame is drawn (once, however often it changes in a frame).
    void set_text(std::string t);
    void SetText(const std::string& t) { set_text(t); }
    const std::string& get_text() const { return text; }
    // The text as last drawn: its translation when translated.
    const std::string& shown_text() const { return shown_; }
    void set_color(engine::Color c);
    void set_font_size(float s);

    // Rasterises now if anything changed.
    void refresh_now();
    // The texture of the text as drawn (null for empty text); for tests and tools.
    const std::shared_ptr<engine::Texture2D>& text_texture() const { return texture_; }
    // Characters no font had a glyph for in the last rasterisation (drawn as nothing).
    int missing_glyphs() const { return missing_glyphs_; }
    // How many times the text was rasterised.
    int rasterise_count() const { return rasterise_count_; }

protected:
    void on_create() override;
    void apply_layout() override;
    void apply_look() override;

private:
    void rasterise_if_changed();
    float raster_scale() const;

    engine::SpriteRenderer* sprite_ = nullptr;
    std::shared_ptr<engine::Texture2D> texture_;
    // What the texture was made from.
    std::string made_text_;
    std::string shown_;
    bool made_translate_ = true;
    float made_max_height_ = -1.0f;
    int made_language_ = -1;
    float made_size_ = -1.0f, made_scale_ = -1.0f, made_wrap_ = -1.0f;
    int made_max_length_ = -1;
    bool made_bold_ = false;
    TextAlign made_align_ = TextAlign::Centre;
    int missing_glyphs_ = 0;
    int rasterise_count_ = 0;
};

}  // namespace ui
