// Right-to-left and complex scripts as the labels draw them, compared against HarfBuzz's own
// shaping of the same text in the same font and size (glyph ids and positions from hb_shape,
// each glyph rasterised by FreeType), not against a stored picture. The same text set glyph
// by glyph without shaping, in logical order, serves as the control a broken setter would
// look like.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/io/catalogue.h"
#include "engine/render/texture2d.h"
#include "ui/label.h"
#include "tests/ui/ui_rig.h"

namespace ui::test {
namespace {

// Coverage, top row first.
struct Ink {
    int width = 0, height = 0;
    std::vector<std::uint8_t> a;
    std::uint8_t at(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 0 : a[static_cast<std::size_t>(y * width + x)]; }
};

// The box around the ink, cut out.
Ink crop(const Ink& in) {
    int x0 = in.width, y0 = in.height, x1 = -1, y1 = -1;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            if (in.at(x, y) > 64) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    Ink out;
    if (x1 < 0) return out;
    out.width = x1 - x0 + 1, out.height = y1 - y0 + 1;
    out.a.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.a[static_cast<std::size_t>(y * out.width + x)] = in.at(x0 + x, y0 + y);
    return out;
}

// How well two pictures of text agree: the share of each one's inked pixels that have ink of
// the other within one pixel (the smaller of the two shares), at the best small shift of one
// against the other. Two rasterisers of the same glyphs differ at the edges by a pixel at
// most; other glyphs, or the same ones elsewhere, differ by far more.
double overlap(const Ink& p, const Ink& q) {
    auto near_ink = [](const Ink& i, int x, int y) {
        for (int yy = y - 1; yy <= y + 1; ++yy)
            for (int xx = x - 1; xx <= x + 1; ++xx)
                if (i.at(xx, yy) > 96) return true;
        return false;
    };
    double best = 0.0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int p_ink = 0, p_met = 0, q_ink = 0, q_met = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (p.at(x, y) > 96) {
                        ++p_ink;
                        p_met += near_ink(q, x + dx, y + dy);
                    }
            for (int y = 0; y < q.height; ++y)
                for (int x = 0; x < q.width; ++x)
                    if (q.at(x, y) > 96) {
                        ++q_ink;
                        q_met += near_ink(p, x - dx, y - dy);
                    }
            if (p_ink && q_ink)
                best = std::max(best, std::min(static_cast<double>(p_met) / p_ink, static_cast<double>(q_met) / q_ink));
        }
    return best;
}

// The label's texture as coverage (it is stored bottom row first).
Ink ink_of(const Label& label) {
    const auto& tex = label.text_texture();
    Ink out;
    if (!tex) return out;
    out.width = tex->width(), out.height = tex->height();
    const auto px = tex->raw_data();
    out.a.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.a[static_cast<std::size_t>(y * out.width + x)] =
                px[static_cast<std::size_t>(((out.height - 1 - y) * out.width + x) * 4 + 3)];
    return out;
}

// The text drawn from glyph ids at pen positions: HarfBuzz's shaping, or (shaped = false) each
// character's own glyph one after the other, as if no shaper were there.
Ink reference(const char* font_file, int px, const std::string& text, bool shaped) {
    FT_Library lib;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face;
    EXPECT_EQ(FT_New_Face(lib, font_file, 0, &face), 0) << font_file;
    FT_Set_Char_Size(face, 0, px * 64, 0, 0);
    struct Placed {
        unsigned glyph;
        double x, y;
    };
    std::vector<Placed> glyphs;
    if (shaped) {
        hb_font_t* font = hb_ft_font_create_referenced(face);
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf8(buf, text.c_str(), -1, 0, -1);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(font, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        double pen = 0;
        for (unsigned i = 0; i < n; ++i) {
            glyphs.push_back({info[i].codepoint, pen + pos[i].x_offset / 64.0, pos[i].y_offset / 64.0});
            pen += pos[i].x_advance / 64.0;
        }
        hb_buffer_destroy(buf);
        hb_font_destroy(font);
    } else {
        double pen = 0;
        for (std::size_t i = 0; i < text.size();) {
            // UTF-8 by hand: the code point's own glyph, unshaped.
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
            for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
            i += static_cast<std::size_t>(n);
            const unsigned g = FT_Get_Char_Index(face, cp);
            FT_Load_Glyph(face, g, FT_LOAD_DEFAULT);
            glyphs.push_back({g, pen, 0});
            pen += face->glyph->advance.x / 64.0;
        }
    }
    const int ascent = static_cast<int>(face->size->metrics.ascender / 64) + 4;
    Ink out;
    out.width = static_cast<int>(glyphs.empty() ? 0 : glyphs.back().x) + 4 * px;
    out.height = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) / 64) + 8;
    out.a.assign(static_cast<std::size_t>(out.width * out.height), 0);
    for (const Placed& p : glyphs) {
        if (FT_Load_Glyph(face, p.glyph, FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int left = static_cast<int>(std::lround(p.x)) + face->glyph->bitmap_left + px;
        const int top = ascent - face->glyph->bitmap_top - static_cast<int>(std::lround(p.y));
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                const int tx = left + static_cast<int>(x), ty = top + static_cast<int>(y);
                if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
                std::uint8_t& d = out.a[static_cast<std::size_t>(ty * out.width + tx)];
                d = std::max(d, bm.buffer[y * static_cast<unsigned>(bm.pitch) + x]);
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
}

struct Shaped {
    const char* language;
    const char* font;
};

class TextShaping : public ::testing::TestWithParam<Shaped> {
protected:
    void TearDown() override { engine::catalogue::use({}, ""); }
};

// The gate's line for grown-ups, in the language as --lang would choose it: one run of one
// script, so the whole line is one shaping of HarfBuzz's.
TEST_P(TextShaping, TheGateLineIsDrawnAsHarfBuzzShapesIt) {
    const Shaped& c = GetParam();
    ASSERT_TRUE(engine::catalogue::use(engine::catalogue::default_dir(), c.language));
    UiRig rig;
    auto& label = rig.object("Line", nullptr).add_component<Label>();
    label.text = "For grown-ups: what is the answer?";
    label.font_size = 48.0f;
    rig.step();
    const std::string shown = label.shown_text();
    ASSERT_NE(shown, label.text) << "not translated";
    EXPECT_EQ(label.missing_glyphs(), 0);
    const int px = static_cast<int>(std::lround(48.0f * std::abs(label.object().world_scale().y) *
                                                rig.camera->view().pixels_per_unit()));
    const Ink drawn = crop(ink_of(label));
    const Ink shaped = crop(reference(c.font, px, shown, true));
    const Ink unshaped = crop(reference(c.font, px, shown, false));
    ASSERT_GT(drawn.width, 0);
    EXPECT_NEAR(drawn.width, shaped.width, 3);
    EXPECT_NEAR(drawn.height, shaped.height, 3);
    const double like_shaped = overlap(drawn, shaped);
    const double like_unshaped = overlap(drawn, unshaped);
    RecordProperty("overlap_shaped", std::to_string(like_shaped));
    RecordProperty("overlap_unshaped", std::to_string(like_unshaped));
    EXPECT_GT(like_shaped, 0.97) << "against HarfBuzz's shaping";
    EXPECT_LT(like_unshaped, 0.85) << "the control must tell the two apart";
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextShaping,
                         ::testing::Values(Shaped{"ar", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
                                           Shaped{"hi", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"}),
                         [](const auto& info) { return std::string(info.param.language); });

// A right-to-left paragraph with a left-to-right word: the word keeps its letters' order and
// sits where the reading puts it (the first Arabic word at the right edge, the Latin name to
// its left).
TEST(TextDirection, ALatinWordInArabicStaysLeftToRightAtItsPlace) {
    UiRig rig;
    auto& arabic = rig.object("Arabic", nullptr).add_component<Label>();
    arabic.translate = false;
    arabic.font_size = 48.0f;
    arabic.text = "لا يجمع Chromble";
    auto& latin = rig.object("Latin", nullptr).add_component<Label>();
    latin.translate = false;
    latin.font_size = 48.0f;
    latin.text = "Chromble";
    auto& word = rig.object("Word", nullptr).add_component<Label>();
    word.translate = false;
    word.font_size = 48.0f;
    word.text = "لا يجمع";
    rig.step();
    const Ink whole = ink_of(arabic), name = crop(ink_of(latin)), first = crop(ink_of(word));
    // Where a part matches best inside the whole line, from its left edge.
    auto best_x = [&](const Ink& part) {
        double best = -1;
        int at = -1;
        for (int x = 0; x + part.width <= whole.width; x += 2) {
            const Ink window = [&] {
                Ink w;
                w.width = part.width, w.height = whole.height;
                w.a.resize(static_cast<std::size_t>(w.width * w.height));
                for (int y = 0; y < whole.height; ++y)
                    for (int xx = 0; xx < part.width; ++xx) w.a[static_cast<std::size_t>(y * w.width + xx)] = whole.at(x + xx, y);
                return crop(w);
            }();
            const double o = overlap(window, part);
            if (o > best) best = o, at = x;
        }
        return std::pair{at, best};
    };
    const auto [name_x, name_match] = best_x(name);
    const auto [word_x, word_match] = best_x(first);
    EXPECT_GT(name_match, 0.8);
    EXPECT_GT(word_match, 0.8);
    EXPECT_LT(name_x, word_x) << "the Latin name after the Arabic words is drawn to their left";
}

}  // namespace
}  // namespace ui::test
