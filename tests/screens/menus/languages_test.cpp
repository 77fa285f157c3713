// The grown-ups' texts in every shipped language: each comes from the catalogue, every
// character has a glyph (no boxes), and every line stays inside its card and the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/io/catalogue.h"
#include "screens/menus/ser_prol.h"
#include "tests/app/app_rig.h"
#include "ui/button.h"
#include "ui/grown_up_gate.h"
#include "ui/label.h"

namespace chromble::test {
namespace {

std::vector<std::string> languages() {
    std::vector<std::string> all = engine::catalogue::available(engine::catalogue::default_dir());
    all.insert(all.begin(), "");  // English, the texts as written
    return all;
}

struct InLanguage {
    explicit InLanguage(const std::string& lang) { use_ok = engine::catalogue::use(engine::catalogue::default_dir(), lang); }
    ~InLanguage() { engine::catalogue::use({}, ""); }
    bool use_ok = false;
};

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

// Every label on screen that shows words: translated, no missing glyph, inside `card` (or the
// screen when there is none).
void check_labels(AppRig& app, const std::string& lang, const engine::Object* card, int& seen) {
    const ui::Widget* frame = card ? card->get_component<ui::Widget>() : nullptr;
    for (ui::Label* label : app.world().find_all<ui::Label>()) {
        if (!label->translate || label->text.empty() || !label->object().active_in_hierarchy()) continue;
        if (card && !label->object().is_descendant_of(*card)) continue;
        SCOPED_TRACE(label->object().name());
        ++seen;
        if (!lang.empty() && label->text != "Privacy") {
            EXPECT_NE(label->shown_text(), label->text) << "not translated";
        }
        EXPECT_EQ(label->missing_glyphs(), 0) << label->shown_text();
        if (frame) {
            EXPECT_TRUE(inside(label->world_rect(), frame->world_rect())) << "outside its card: " << label->shown_text();
        }
        // Nothing else on the card lies under it, no heading, button or other line; on the
        // screen, no button.
        const engine::Object* room = card ? card : label->object().parent();
        for (ui::Widget* other : app.world().find_all<ui::Widget>()) {
            const engine::Object& o = other->object();
            if (&o == &label->object() || &o == room || !o.active_in_hierarchy() || !o.is_descendant_of(*room)) continue;
            if (!card && !o.get_component<ui::Button>()) continue;
            if (label->object().is_descendant_of(o) || o.is_descendant_of(label->object())) continue;
            const engine::Rect a = label->world_rect(), b = other->world_rect();
            const bool apart = a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
            EXPECT_TRUE(apart) << label->shown_text() << " lies over " << o.name();
        }
    }
}

TEST(Languages, TheGateThePrivacyTextAndTheGrownUpCheckShowInEachLanguage) {
    for (const std::string& lang : languages()) {
        SCOPED_TRACE(lang.empty() ? "en" : lang);
        InLanguage in(lang);
        ASSERT_TRUE(in.use_ok);
        AppRig app(0);
        int seen = 0;
        check_labels(app, lang, nullptr, seen);
        ASSERT_TRUE(app.tap_on(*app.world().find_object("UI/Gate/ReadPrivacy")));
        app.step();
        SerProl* gate = app.world().find_first<SerProl>();
        ASSERT_NE(gate->ShownPrivacy(), nullptr);
        check_labels(app, lang, gate->ShownPrivacy()->find_child("Content/Card"), seen);
        app.back_key();
        ui::GrownUpGate* check = ui::GrownUpGate::Ask(app.world(), [] {});
        ASSERT_NE(check, nullptr);
        app.step();
        check_labels(app, lang, check->object().find_child("Card"), seen);
        EXPECT_EQ(seen, 4);  // the gate line, the heading and the privacy text, the check's line
        EXPECT_TRUE(engine::catalogue::misses().empty()) << *engine::catalogue::misses().begin();
    }
}

// The texts of every scene and template, whether or not a run reaches them, are in every
// catalogue.
TEST(Languages, EveryAuthoredTextIsInEveryCatalogue) {
    const std::filesystem::path assets =
        std::filesystem::path(std::getenv("CHROMBLE_SOURCE_DIR") ? std::getenv("CHROMBLE_SOURCE_DIR") : ".") / "assets";
    std::vector<std::string> texts;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (!o.is_object()) return;
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "Label" && c.value("translate", true) && !c.value("text", "").empty())
                texts.push_back(c.value("text", ""));
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
            for (const auto& o : doc.value("objects", nlohmann::json::array())) walk(o);
        }
    ASSERT_GE(texts.size(), 3u);
    for (const std::string& lang : engine::catalogue::available(engine::catalogue::default_dir())) {
        InLanguage in(lang);
        for (const std::string& t : texts) engine::catalogue::tr(t);
        EXPECT_TRUE(engine::catalogue::misses().empty()) << lang << ": " << *engine::catalogue::misses().begin();
    }
}

}  // namespace
}  // namespace chromble::test
