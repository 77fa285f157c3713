// The toolkit's only SDL include: SDL2_ttf sets the glyphs.
#include "ui/text_rasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace ui {

namespace {

// The fallback chain, first font first. Each entry lists the files tried for it.
struct FontChoice {
    // Tried in order, and the first file that opens wins; null entries are skipped.
    const char* regular[2];
    const char* bold[2];
    const char* family;  // a collection's face to take (null: the first)
};

constexpr std::array<FontChoice, 6> chain{{
    {{"/usr/share/fonts/truetype/andika/Andika-Regular.ttf", "/usr/share/fonts/truetype/andika/AndikaNewBasic-R.ttf"},
     {"/usr/share/fonts/truetype/andika/Andika-Bold.ttf", "/usr/share/fonts/truetype/andika/AndikaNewBasic-B.ttf"},
     nullptr},
    {{"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"},
     {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf"},
     nullptr},
    {{"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSerifDevanagari-Regular.ttf"},
     {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSerifDevanagari-Bold.ttf"},
     nullptr},
    {{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"},
     {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"},
     "Noto Sans CJK SC"},
    {{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"},
     {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"},
     nullptr},
    {{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr},
     {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr},
     nullptr},
}};

// Opens fonts on first use and keeps one handle per chain entry and weight, resized on demand. The
// handles stay owned here: callers must not close them, and a later get() with another size
// changes the same handle.
class Fonts {
public:
    ~Fonts() {
        for (auto& row : fonts_)
            for (TTF_Font* f : row)
                if (f) TTF_CloseFont(f);
        // Comes after the fonts are closed, since closing a font needs SDL_ttf still running.
        if (ready_) TTF_Quit();
    }

    // Font `index` of the chain at `px` pixels; null when it cannot be opened.
    TTF_Font* get(std::size_t index, bool bold, int px) {
        if (!init()) return nullptr;
        const int b = bold ? 1 : 0;
        TTF_Font*& f = fonts_[b][index];
        // A failed attempt is remembered too; otherwise each character lookup would go through the
        // missing files again.
        if (!f && !tried_[b][index]) {
            tried_[b][index] = true;
            f = open(chain[index], bold, px);
            size_[b][index] = px;
        }
        // A new size empties the font's glyph cache: only when it really changes.
        if (f && size_[b][index] != px) {
            if (TTF_SetFontSize(f, px) != 0) return nullptr;
            size_[b][index] = px;
        }
        return f;
    }

private:
    bool init() {
        // Both outcomes are kept, so a failed start is logged once and not repeated.
        if (ready_) return true;
        if (failed_) return false;
        if (TTF_Init() != 0) {
            engine::log::error("Text: SDL_ttf does not start (", TTF_GetError(), "); labels stay empty");
            failed_ = true;
            return false;
        }
        ready_ = true;
        return true;
    }

    static TTF_Font* open(const FontChoice& choice, bool bold, int px) {
        for (const char* file : bold ? choice.bold : choice.regular) {
            if (!file) continue;
            // Looks whether the file can be read before asking SDL_ttf for its faces.
            if (FILE* probe = std::fopen(file, "rb")) std::fclose(probe);
            else continue;
            // A collection holds several faces; take the one named, else the first.
            for (long face = 0; face < 16; ++face) {
                TTF_Font* f = TTF_OpenFontIndex(file, px, face);
                if (!f) break;
                const char* family = TTF_FontFaceFamilyName(f);
                if (!choice.family || (family && std::strcmp(family, choice.family) == 0)) return f;
                TTF_CloseFont(f);
            }
            // The file opened but no face had the wanted family name: its first face is better
            // than none.
            if (TTF_Font* f = TTF_OpenFontIndex(file, px, 0)) return f;
        }
        static bool said[chain.size()] = {};
        // The index comes from the address, so choice must be a reference into chain, never a
        // copy. Regular and bold share the flag, which gives at most one warning per entry.
        const std::size_t i = static_cast<std::size_t>(&choice - chain.data());
        if (!said[i]) {
            said[i] = true;
            engine::log::warning("Text: font ", choice.regular[0], " not found; its characters fall back");
        }
        return nullptr;
    }

    bool ready_ = false, failed_ = false;
    TTF_Font* fonts_[2][chain.size()] = {};
    bool tried_[2][chain.size()] = {};
    int size_[2][chain.size()] = {};
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

// Turns bytes into code points, with U+FFFD for malformed input. C3 A9 gives (0x03 << 6) | 0x29 =
// 0xE9.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the sequence length: 110 means 2 bytes, 1110 means 3, 11110 means
        // 4. A stray continuation byte gets 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The second test catches a sequence cut off by the end of the text, so the loop below
        // never reads past it.
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only one byte is skipped, so a valid character starting inside it
        // is still found.
        i += ok ? static_cast<std::size_t>(n) : 1;
    }
    return out;
}

// The way back for SDL_ttf, which takes UTF-8: U+4E2D becomes E4 B8 AD.
std::string encode_utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Ideographs and kana break lines anywhere, as words do at spaces.
bool breaks_anywhere(char32_t c) {
    // The ranges also take in CJK punctuation, Hangul syllables and full-width forms, so lines may
    // break beside those as well.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// Punctuation that never begins a line (closing marks, the small kana's companion marks).
bool closes(char32_t c) {
    static constexpr std::u32string_view marks = U"、。，．：；？！）」』】〕〉》ー・〜ゝゞヽヾ々\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01\uFF3D\uFF5D";
    return marks.find(c) != std::u32string_view::npos;
}
// Punctuation that never ends a line.
bool opens(char32_t c) {
    static constexpr std::u32string_view marks = U"（「『【〔〈《\uFF08\uFF3B\uFF5B";
    return marks.find(c) != std::u32string_view::npos;
}

constexpr int no_font = -1;

// The chain index of the first font with the glyph; no_font when none has it.
int font_for(char32_t c, bool bold, int px) {
    // Fonts are opened as the search reaches them, so later entries stay unopened while earlier
    // ones have the glyphs.
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (TTF_Font* f = fonts().get(i, bold, px); f && TTF_GlyphIsProvided32(f, c)) return static_cast<int>(i);
    return no_font;
}

// --- Direction: a small form of the Unicode bidirectional algorithm, enough for a paragraph
// of one right-to-left script with left-to-right words and numbers in it (levels 0 to 2).

enum class Bidi { L, R, Number, Neutral };

Bidi bidi_class(char32_t c) {
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
        (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF)) {
        return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) ? Bidi::Number : Bidi::R;
    }
    if (c >= '0' && c <= '9') return Bidi::Number;
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? Bidi::L : Bidi::Neutral;
    if (c == 0x00A0 || c == 0x00AB || c == 0x00BB || c == 0x00D7 || c == 0x00F7 || (c >= 0x2000 && c <= 0x206F) ||
        (c >= 0x2190 && c <= 0x22FF))
        return Bidi::Neutral;
    return Bidi::L;
}

// The paragraph's direction: that of its first strong character (left to right without one).
bool starts_right_to_left(std::u32string_view text) {
    for (char32_t c : text)
        if (Bidi b = bidi_class(c); b == Bidi::L || b == Bidi::R) return b == Bidi::R;
    return false;
}

// The embedding level of each character: even runs left to right, odd right to left.
std::vector<int> levels(std::u32string_view text, bool rtl) {
    const std::size_t n = text.size();
    std::vector<Bidi> type(n);
    for (std::size_t i = 0; i < n; ++i) type[i] = bidi_class(text[i]);
    const int base = rtl ? 1 : 0;
    std::vector<int> level(n, base);
    // Numbers after a right-to-left letter in a left-to-right paragraph sit in their own
    // left-to-right run inside the right-to-left one; elsewhere they follow the letters'.
    Bidi last_strong = rtl ? Bidi::R : Bidi::L;
    for (std::size_t i = 0; i < n; ++i) {
        if (type[i] == Bidi::L || type[i] == Bidi::R) last_strong = type[i];
        if (type[i] == Bidi::R) level[i] = 1;
        else if (type[i] == Bidi::L) level[i] = rtl ? 2 : 0;
        else if (type[i] == Bidi::Number) level[i] = rtl || last_strong == Bidi::R ? 2 : 0;
    }
    // Neutrals between two sides of one direction take it (numbers count as right to left
    // here), others the paragraph's.
    auto side = [&](Bidi b) { return b == Bidi::L ? Bidi::L : Bidi::R; };
    for (std::size_t i = 0; i < n;) {
        if (type[i] != Bidi::Neutral) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && type[j] == Bidi::Neutral) ++j;
        const Bidi before = i == 0 ? (rtl ? Bidi::R : Bidi::L) : side(type[i - 1]);
        const Bidi after = j == n ? (rtl ? Bidi::R : Bidi::L) : side(type[j]);
        int l = base;
        if (before == after) l = before == Bidi::R ? 1 : (rtl ? 2 : 0);
        // Between two numbers of one run, a separator stays with them ("12:30", "3.5").
        if (i > 0 && j < n && type[i - 1] == Bidi::Number && type[j] == Bidi::Number) l = level[i - 1];
        for (std::size_t k = i; k < j; ++k) level[k] = l;
        i = j;
    }
    return level;
}

// ISO 15924 tag of a run's script, for the shaper.
const char* script_of(std::u32string_view text) {
    for (char32_t c : text) {
        if (c >= 0x0590 && c <= 0x05FF) return "Hebr";
        if ((c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFEFF)) return "Arab";
        if (c >= 0x0900 && c <= 0x097F) return "Deva";
        if (c >= 0x0400 && c <= 0x04FF) return "Cyrl";
        if (c >= 0x3040 && c <= 0x309F) return "Hira";
        if (c >= 0x30A0 && c <= 0x30FF) return "Kana";
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return "Hani";
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F)) return "Latn";
    }
    return "Zyyy";
}

// Text set in one font at one level: shaped as a whole in one direction.
struct Run {
    int font;
    int level;
    std::u32string text;
    bool right_to_left() const { return level % 2 == 1; }
};

struct Line {
    std::u32string text;
    int width = 0;
};

class Setter {
public:
    Setter(const TextStyle& style, bool rtl)
        : bold_(style.bold), rtl_(rtl), px_(std::max(1, static_cast<int>(std::lround(style.pixel_size)))) {}

    // The runs of a text in logical order. A neutral character (a space, punctuation) stays in
    // the font of the letter before it when that font has it, so a word's spaces and stops do
    // not break a run that is shaped as one.
    std::vector<Run> runs(std::u32string_view text) {
        std::vector<Run> out;
        const std::vector<int> level = levels(text, rtl_);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            int f = font_of(c);
            if (!out.empty() && bidi_class(c) != Bidi::L && bidi_class(c) != Bidi::R && out.back().font != f &&
                out.back().level == level[i] && has(out.back().font, c))
                f = out.back().font;
            if (f == no_font) {
                ++missing;
                continue;
            }
            if (out.empty() || out.back().font != f || out.back().level != level[i]) out.push_back({f, level[i], {}});
            out.back().text.push_back(c);
        }
        return out;
    }

    // The runs in the order they are drawn, left to right (the bidirectional algorithm's
    // reordering: from the highest level down to the lowest odd one, each stretch of runs at
    // that level or above is reversed).
    std::vector<Run> visual_runs(std::u32string_view text) {
        std::vector<Run> r = runs(text);
        int top = 0, lowest_odd = 99;
        for (const Run& run : r) {
            top = std::max(top, run.level);
            if (run.level % 2 == 1) lowest_odd = std::min(lowest_odd, run.level);
        }
        for (int l = top; l >= lowest_odd && l > 0; --l) {
            for (std::size_t i = 0; i < r.size();) {
                if (r[i].level < l) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < r.size() && r[j].level >= l) ++j;
                std::reverse(r.begin() + static_cast<std::ptrdiff_t>(i), r.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
        return r;
    }

    int width(std::u32string_view text) {
        int w = 0;
        for (const Run& r : runs(text)) {
            int rw = 0, rh = 0;
            if (TTF_Font* f = shaping(r))
                if (TTF_SizeUTF8(f, encode_utf8(r.text).c_str(), &rw, &rh) == 0) w += rw;
        }
        return w;
    }

    // The run's font, set to shape in the run's direction and script.
    TTF_Font* shaping(const Run& r) {
        TTF_Font* f = font(r.font);
        if (!f) return nullptr;
        TTF_SetFontDirection(f, r.right_to_left() ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(f, script_of(r.text));
        return f;
    }

    TTF_Font* font(int index) { return fonts().get(static_cast<std::size_t>(index), bold_, px_); }
    int px() const { return px_; }
    int missing = 0;

private:
    int font_of(char32_t c) {
        if (c == ' ' || c == '\t') c = ' ';
        for (const auto& [k, v] : memo_)
            if (k == c) return v;
        int f = font_for(c, bold_, px_);
        memo_.push_back({c, f});
        return f;
    }
    bool has(int index, char32_t c) {
        if (index == no_font) return false;
        TTF_Font* f = font(index);
        return f && TTF_GlyphIsProvided32(f, c == '\t' ? ' ' : c);
    }

    bool bold_;
    bool rtl_;
    int px_;
    std::vector<std::pair<char32_t, int>> memo_;
};

// Greedy lines: break at spaces, before and after ideographs, and at '\n'; a word longer than
// the width gets a line of its own.
std::vector<Line> set_lines(const std::u32string& text, float wrap, Setter& setter) {
    std::vector<Line> lines;
    std::u32string current;
    auto flush = [&] {
        while (!current.empty() && current.back() == ' ') current.pop_back();
        lines.push_back({current, setter.width(current)});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            flush();
            ++i;
            continue;
        }
        // The next piece that cannot be broken: a word with its trailing spaces, or one ideograph.
        // An opening bracket stays with what follows it and closing punctuation with what
        // precedes it, so no line of Chinese or Japanese starts with "。" or ends with "（".
        std::size_t j = i;
        while (j + 1 < text.size() && opens(text[j])) ++j;
        if (breaks_anywhere(text[j])) ++j;
        else
            while (j < text.size() && text[j] != ' ' && text[j] != '\n' && !breaks_anywhere(text[j])) ++j;
        while (j < text.size() && closes(text[j])) ++j;
        while (j < text.size() && text[j] == ' ') ++j;
        const std::u32string piece = text.substr(i, j - i);
        if (wrap > 0.0f && !current.empty()) {
            std::u32string trial = current + piece;
            while (!trial.empty() && trial.back() == ' ') trial.pop_back();
            if (static_cast<float>(setter.width(trial)) > wrap) flush();
        }
        current += piece;
        i = j;
    }
    flush();
    return lines;
}

}  // namespace

// Whether a glyph exists does not depend on size; 32 is just a size to open the font at. The
// shared handles keep it until the next get() asks for another.
bool font_has_glyph(char32_t code_point) { return font_for(code_point, false, 32) != no_font; }

TextImage rasterise_text(std::string_view utf8, const TextStyle& style) {
    TextImage image;
    // Each code point is at least one byte: a text this long is refused before decoding.
    if (utf8.size() > 4 * max_text_code_points) {
        engine::log::warning("Text: a text of ", utf8.size(), " bytes is longer than ", max_text_code_points,
                             " characters; not drawn");
        image.refused = true;
        return image;
    }
    const std::u32string text = decode_utf8(utf8);
    if (text.empty()) return image;
    if (text.size() > max_text_code_points) {
        engine::log::warning("Text: a text of ", text.size(), " characters is longer than ", max_text_code_points,
                             "; not drawn");
        image.refused = true;
        return image;
    }
    Setter setter(style, starts_right_to_left(text));
    std::vector<Line> lines = set_lines(text, style.wrap_width, setter);

    // Every line has the same height: that of the tallest font the text uses (Andika always).
    setter.missing = 0;
    const std::vector<Run> all_runs = setter.runs(text);
    const int missing = setter.missing;
    int ascent = 0, descent = 0, skip = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const bool used = i == 0 || std::any_of(all_runs.begin(), all_runs.end(),
                                                [&](const Run& r) { return r.font == static_cast<int>(i); });
        TTF_Font* f = used ? setter.font(static_cast<int>(i)) : nullptr;
        if (!f) continue;
        ascent = std::max(ascent, TTF_FontAscent(f));
        descent = std::min(descent, TTF_FontDescent(f));
        skip = std::max(skip, TTF_FontLineSkip(f));
    }
    const int line_height = std::max(skip, ascent - descent);
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    // A pixel of margin all round keeps smooth edges off the texture border.
    const int pad = 1;
    image.width = width + 2 * pad;
    image.height = line_height * static_cast<int>(lines.size()) + 2 * pad;
    image.lines = static_cast<int>(lines.size());
    if (width <= 0 || image.height <= 2 * pad) {
        image.missing_glyphs = missing;
        image.width = image.height = 0;
        return image;
    }
    if (image.width > max_text_side || image.height > max_text_side ||
        std::int64_t{image.width} * image.height > max_text_pixels) {
        engine::log::warning("Text: a ", image.width, "x", image.height, " text is larger than ", max_text_side,
                             " pixels a side or ", max_text_pixels, " pixels; not drawn");
        image = {};
        image.refused = true;
        image.missing_glyphs = missing;
        return image;
    }
    // Alpha, top row first while setting; turned into RGBA bottom row first at the end.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int x = pad + (style.align == 0 ? 0 : style.align == 2 ? width - line.width : (width - line.width) / 2);
        const int baseline = pad + static_cast<int>(li) * line_height + ascent;
        for (const Run& run : setter.visual_runs(line.text)) {
            TTF_Font* f = setter.shaping(run);
            if (!f) continue;
            const std::string bytes = encode_utf8(run.text);
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, bytes.c_str(), white);
            if (!s) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!argb) continue;
            const int top = baseline - TTF_FontAscent(f);
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                const int ty = top + y;
                if (ty < 0 || ty >= image.height) continue;
                const auto* row = static_cast<const std::uint32_t*>(static_cast<const void*>(
                    static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch));
                for (int xx = 0; xx < argb->w; ++xx) {
                    const int tx = x + xx;
                    if (tx < 0 || tx >= image.width) continue;
                    const unsigned a = row[xx] >> 24;
                    std::uint8_t& d = alpha[static_cast<std::size_t>(ty) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(tx)];
                    d = static_cast<std::uint8_t>(d + (a * (255u - d) + 127u) / 255u);
                }
            }
            SDL_UnlockSurface(argb);
            x += argb->w;
            SDL_FreeSurface(argb);
        }
    }
    image.missing_glyphs = missing;
    image.rgba.resize(alpha.size() * 4);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = &alpha[static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width)];
        std::uint8_t* dst = &image.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4];
        for (int xx = 0; xx < image.width; ++xx) {
            dst[4 * xx + 0] = dst[4 * xx + 1] = dst[4 * xx + 2] = 255;
            dst[4 * xx + 3] = src[xx];
        }
    }
    return image;
}

}  // namespace ui
