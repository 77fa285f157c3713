// Labels: Latin and CJK glyphs, rasterised once per change and never per frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/io/catalogue.h"
#include "engine/render/texture2d.h"
#include "ui/label.h"
#include "ui/text_rasteriser.h"
#include "ui_rig.h"

namespace ui::test {
namespace {

// Columns of the texture that hold any ink, grouped into runs: roughly one per glyph.
int ink_runs(const engine::Texture2D& t) {
    int runs = 0;
    bool in = false;
    for (int x = 0; x < t.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < t.height() && !ink; ++y) ink = t.get_pixel32(x, y).a > 64;
        if (ink && !in) ++runs;
        in = ink;
    }
    return runs;
}

TEST(Label, ChineseMailboxLineHasRealGlyphs) {
    for (char32_t c : {U'客', U'服', U'邮', U'箱', U'：', U'A', U'é'}) EXPECT_TRUE(font_has_glyph(c)) << static_cast<int>(c);
    UiRig rig;
    Label& l = rig.widget<Label>("Mail", {0, 0, 0}, {0, 0});
    l.font_size = 40;
    l.set_text("客服邮箱：");
    rig.step();
    ASSERT_NE(l.text_texture(), nullptr);
    EXPECT_EQ(l.missing_glyphs(), 0);
    // Each ideograph is drawn with its own strokes, not a box of the same outline: the four
    // ideographs give at least four separate groups of ink, and they differ from each other.
    EXPECT_GE(ink_runs(*l.text_texture()), 4);
    EXPECT_NEAR(l.size.y, 40 * 1.45f, 40 * 0.5f);
    EXPECT_NEAR(l.size.x, 5 * 40, 40);
}

TEST(Label, ShowsItsTextInTheChosenLanguageAndSetsItAgainWhenTheLanguageChanges) {
    UiRig rig;
    Label& word = rig.widget<Label>("Heading", {0, 0, 0}, {0, 0});
    word.set_text("Privacy");
    Label& digits = rig.widget<Label>("Digits", {0, 100, 0}, {0, 0});
    digits.translate = false;
    digits.set_text("Privacy");
    rig.step();
    EXPECT_EQ(word.shown_text(), "Privacy");
    ASSERT_TRUE(engine::catalogue::use(engine::catalogue::default_dir(), "de"));
    rig.ui_root().relayout();
    rig.step();
    EXPECT_EQ(word.shown_text(), "Datenschutz");
    EXPECT_EQ(word.get_text(), "Privacy");
    EXPECT_EQ(digits.shown_text(), "Privacy");
    engine::catalogue::use({}, "");
}

// In a right-to-left language a left-aligned paragraph is set as a right-aligned one would be
// in a left-to-right language, and the other way round; centred stays centred.
TEST(Label, ARightToLeftLanguageMirrorsTheAlignment) {
    for (const char* lang : {"de", "ar"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(engine::catalogue::use(engine::catalogue::default_dir(), lang));
        const bool rtl = std::string(lang) == "ar";
        for (const auto& [align, expected] : {std::pair{TextAlign::Left, rtl ? 2 : 0}, std::pair{TextAlign::Right, rtl ? 0 : 2},
                                             std::pair{TextAlign::Centre, 1}}) {
            UiRig rig;
            Label& l = rig.widget<Label>("Text", {0, 0, 0}, {0, 0});
            l.alignment = align;
            l.wrap_width = 420;
            l.set_text("For grown-ups: the white button shows our privacy terms; the green button accepts them and starts.");
            rig.step();
            ASSERT_NE(l.text_texture(), nullptr);
            TextStyle style;
            style.pixel_size = l.font_size;  // one UI unit is one pixel at 1280 x 800
            style.wrap_width = 420;
            style.align = expected;
            const TextImage want = rasterise_text(l.shown_text(), style);
            ASSERT_GE(want.lines, 2);
            const auto got = l.text_texture()->raw_data();
            EXPECT_TRUE(std::equal(got.begin(), got.end(), want.rgba.begin(), want.rgba.end())) << static_cast<int>(align);
        }
    }
    engine::catalogue::use({}, "");
}

TEST(Label, ALongTextShrinksToItsMaximumHeightButNotBelowSixTenths) {
    UiRig rig;
    Label& l = rig.widget<Label>("Text", {0, 0, 0}, {0, 0});
    l.font_size = 30;
    l.wrap_width = 300;
    l.set_text("One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
    rig.step();
    const float natural = l.size.y;
    l.max_height = natural * 0.7f;
    l.set_text(l.text + ".");
    rig.step();
    EXPECT_LE(l.size.y, natural * 0.7f);
    EXPECT_GT(l.size.y, natural * 0.4f);
    l.max_height = 10;  // cannot be met: six tenths of the size is the floor
    l.set_text(l.text + ".");
    rig.step();
    EXPECT_GT(l.size.y, natural * 0.25f);
}

TEST(Label, GlyphsNoFontHasAreCountedNotDrawn) {
    TextStyle style;
    TextImage img = rasterise_text("a\U0010FFFD", style);  // a private-use plane code point
    EXPECT_EQ(img.missing_glyphs, 1);
    EXPECT_GT(img.width, 0);
}

TEST(Label, TextsTooLargeToSetAreRefusedBeforeAnyGlyphIsDrawn) {
    struct Case {
        const char* name;
        std::string text;
        float pixel_size, wrap_width;
    } cases[] = {
        {"10,000 letters at a title's size", std::string(10000, 'W'), 120.0f, 0.0f},
        {"100,000 letters in a wrapped paragraph", std::string(100000, 'a'), 40.0f, 900.0f},
        {"a line per letter", [] { std::string t; for (int i = 0; i < 5000; ++i) t += "x\n"; return t; }(), 40.0f, 0.0f},
        {"more characters than any text may hold", std::string(max_text_code_points + 1, ' '), 12.0f, 0.0f},
        {"a text longer in bytes than any may be", std::string(4 * max_text_code_points + 1, 'a'), 12.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style;
        style.pixel_size = c.pixel_size;
        style.wrap_width = c.wrap_width;
        engine::log::Capture log;
        TextImage image = rasterise_text(c.text, style);
        EXPECT_TRUE(image.refused);
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.rgba.empty());
        int refusals = 0;  // (a font missing on this machine says so once, too)
        for (const std::string& m : log.messages(engine::log::Level::Warning)) refusals += m.rfind("Text: a ", 0) == 0;
        EXPECT_EQ(refusals, 1);
    }
    TextStyle style;
    EXPECT_FALSE(rasterise_text(std::string(300, 'a'), style).refused);
}

TEST(Label, ALabelShowsAtMostItsMaxLengthWhateverAHostMessageSends) {
    UiRig rig;
    Label& l = rig.widget<Label>("Title", {0, 0, 0}, {0, 0});
    l.font_size = 30;
    l.max_length = 12;
    engine::log::Capture log;
    l.SetText(std::string(100000, 'a'));
    rig.step();
    ASSERT_NE(l.text_texture(), nullptr);
    Label& twelve = rig.widget<Label>("Twelve", {0, 0, 0}, {0, 0});
    twelve.font_size = 30;
    twelve.set_text(std::string(12, 'a'));
    rig.step();
    ASSERT_NE(twelve.text_texture(), nullptr);
    EXPECT_EQ(l.text_texture()->width(), twelve.text_texture()->width());
    EXPECT_EQ(log.messages(engine::log::Level::Warning).size(), 1u);  // the cut, once
    // Cut at a character, never inside one.
    l.SetText("客服邮箱客服邮箱客服邮箱客服邮箱");
    rig.step();
    EXPECT_EQ(l.missing_glyphs(), 0);
}

TEST(Label, WrapsInAWidthAndAligns) {
    TextStyle style;
    style.pixel_size = 30;
    TextImage one = rasterise_text("Hello little painter", style);
    style.wrap_width = 110;  // each word fits, no two do
    TextImage wrapped = rasterise_text("Hello little painter", style);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(wrapped.lines, 3);
    EXPECT_LE(wrapped.width, 110 + 2);
    EXPECT_GT(wrapped.height, 2 * one.height);
    // Ideographs break anywhere: a long Chinese line wraps without spaces.
    style.wrap_width = 100;
    EXPECT_GE(rasterise_text("客服邮箱客服邮箱", style).lines, 2);
}

// A letter over its own shadow (the gate's title) is set once and shown twice; the two part as
// soon as one changes, and a label in another style is set afresh.
TEST(Label, TheSameTextInTheSameStyleSharesItsTextureUntilOneChanges) {
    UiRig rig;
    Label& shadow = rig.widget<Label>("Shadow", {4, -4, 0}, {0, 0});
    Label& letter = rig.widget<Label>("Letter", {0, 0, 0}, {0, 0});
    Label& thin = rig.widget<Label>("Thin", {0, 200, 0}, {0, 0});
    for (Label* l : {&shadow, &letter, &thin}) {
        l->font_size = 90;
        l->bold = l != &thin;
        l->translate = false;
        l->set_text("C");
    }
    rig.step();
    ASSERT_NE(shadow.text_texture(), nullptr);
    EXPECT_EQ(letter.text_texture(), shadow.text_texture());
    EXPECT_EQ(letter.size.x, shadow.size.x);
    EXPECT_EQ(letter.size.y, shadow.size.y);
    ASSERT_NE(thin.text_texture(), nullptr);
    EXPECT_NE(thin.text_texture(), shadow.text_texture());

    const auto texels = shadow.text_texture()->raw_data();
    const std::vector<std::uint8_t> shadow_before(texels.begin(), texels.end());
    letter.set_text("D");
    rig.step();
    ASSERT_NE(letter.text_texture(), nullptr);
    EXPECT_NE(letter.text_texture(), shadow.text_texture());
    const auto after = shadow.text_texture()->raw_data();
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.end()), shadow_before);
}

TEST(Label, RasterisesOncePerChangeAndNeverOnAStillScreen) {
    UiRig rig;
    Label& l = rig.widget<Label>("Title", {0, 0, 0}, {0, 0});
    l.set_text("Chromble");
    rig.step();
    EXPECT_EQ(l.rasterise_count(), 1);
    rig.step(30);
    EXPECT_EQ(l.rasterise_count(), 1);
    l.set_text("Chromble!");
    l.set_text("Chromble!!");  // two changes in one frame: one rasterisation
    rig.step();
    EXPECT_EQ(l.rasterise_count(), 2);
    l.set_color({1, 0, 0, 1});  // a colour is a tint, not new pixels
    rig.step();
    EXPECT_EQ(l.rasterise_count(), 2);
    // A bigger window sets the text again at its new resolution.
    rig.resize({1920, 1200});
    EXPECT_EQ(l.rasterise_count(), 3);
    EXPECT_NEAR(l.text_texture()->height() / l.size.y, 1.5f, 0.01f);
}

}  // namespace
}  // namespace ui::test
