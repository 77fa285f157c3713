#pragma once
// Text to pixels, with SDL2_ttf (FreeType). The one file of the toolkit that includes SDL.
//
// Glyphs are white with coverage in alpha (tint them with the renderer's colour), straight
// alpha, bottom row first, as Texture2D wants them. Each character is set in the first font
// that has it: Andika, Noto Sans Arabic, Noto Sans Devanagari, a Noto CJK font (then
// WenQuanYi, then DejaVu Sans); a character none has is left out and counted. A space or a
// stop stays in the font of the letter before it when that font has it.
//
// A paragraph whose first letter is Arabic or Hebrew runs right to left: its lines are broken
// in reading order and then put in visual order (right-to-left runs, with left-to-right words
// and numbers kept in their own order inside them), and each run of one font and direction is
// shaped by HarfBuzz (through SDL2_ttf) in that direction and its script, so letters join and
// Devanagari's vowel signs and conjuncts form.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ui {

// Limits on what is set: a text of more code points is refused unmeasured; a block larger
// than these once measured is refused before a single glyph is drawn, so a refused text costs
// no more than measuring it.
constexpr std::size_t max_text_code_points = 20000;
constexpr int max_text_side = 8192;                          // pixels, either way
constexpr std::int64_t max_text_pixels = 4096 * 4096;        // 64 MiB of RGBA

struct TextStyle {
    float pixel_size = 32.0f;  // em size in pixels
    bool bold = false;
    int align = 1;             // 0 left, 1 centre, 2 right (lines within the block)
    float wrap_width = 0.0f;   // pixels; 0: only explicit line breaks
    bool operator==(const TextStyle&) const = default;
};

struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first
    int missing_glyphs = 0;
    int lines = 0;
    bool refused = false;  // over a limit: logged, and the image is empty
};

// An empty text gives a 0 x 0 image. Fonts that cannot be opened are logged once; without
// any font, every character is missing. A text over a limit gives a 0 x 0 image, refused, and
// one warning.
TextImage rasterise_text(std::string_view utf8, const TextStyle& style);

// True when a font has a glyph for the code point (tests check the CJK fallback with it).
bool font_has_glyph(char32_t code_point);

}  // namespace ui
