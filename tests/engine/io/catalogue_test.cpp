// Choosing the language from the locale settings, and the texts from the compiled catalogues.

#include "engine/io/catalogue.h"

#include <gtest/gtest.h>

#include <map>

namespace engine::catalogue {
namespace {

// Kept in sorted order, because the list found on disk is compared with it element by element
// further down.
const std::vector<std::string> shipped = {"ar", "de", "es", "fr", "hi", "it", "ja", "pt", "ru", "zh_CN"};

struct Choice {
    std::vector<std::string> wanted;
    std::string chosen;
};

// An empty result stands for English, which needs no catalogue. The encoding after the dot and the
// modifier after the @ do not count, and a region falls back to its language, so "ja_JP.eucJP@x"
// gives "ja". Empty entries are passed over.
TEST(Catalogue, ChoosesTheFirstWantedLanguageThatShips) {
    const Choice cases[] = {
        {{"de_DE.UTF-8"}, "de"},
        {{"pt_BR.UTF-8"}, "pt"},
        {{"pt-BR"}, "pt"},                 // Android's form
        {{"sr@latin", "fr_CA"}, "fr"},     // the first without a catalogue is passed over
        {{"zh_CN.UTF-8"}, "zh_CN"},
        {{"zh"}, "zh_CN"},
        {{"zh_TW.UTF-8"}, ""},             // traditional characters: none shipped, English
        {{"en_GB.UTF-8", "de"}, ""},       // English wanted first stays English
        {{"C.UTF-8"}, ""},
        {{"POSIX"}, ""},
        {{"ja_JP.eucJP@x"}, "ja"},
        {{}, ""},
        {{"", "ar_EG.UTF-8"}, "ar"},
    };
    for (const Choice& c : cases) {
        std::string label;
        for (const std::string& w : c.wanted) label += w + " ";
        EXPECT_EQ(choose(c.wanted, shipped), c.chosen) << label;
    }
}

TEST(Catalogue, ReadsTheLocaleSettingsInGettextsOrder) {
    struct Env {
        std::map<std::string, std::string> vars;
        std::vector<std::string> wanted;
    };
    // LANGUAGE may list several languages separated by colons, and they come first. One of the
    // other variables follows: in the first case LC_ALL is taken and LANG ignored. A variable that
    // is set but empty counts as unset, as the fourth case shows.
    const Env cases[] = {
        {{{"LANGUAGE", "fr:de"}, {"LC_ALL", "es_ES.UTF-8"}, {"LANG", "it_IT.UTF-8"}}, {"fr", "de", "es_ES.UTF-8"}},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "it_IT.UTF-8"}}, {"ja_JP.UTF-8"}},
        {{{"LANG", "hi_IN"}}, {"hi_IN"}},
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, {"ru_RU.UTF-8"}},
        {{}, {}},
    };
    for (const Env& e : cases) {
        // Stands in for getenv, with a null result for a missing name. The pointer it returns
        // belongs to the map in e, which outlives the call.
        auto env = [&](const char* name) -> const char* {
            auto it = e.vars.find(name);
            return it == e.vars.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(wanted_from_environment(env), e.wanted);
    }
    // The platform's locale comes before all of them.
    set_platform_locale("pt-BR");
    // The string_view makes this a comparison of characters; two plain char pointers would be
    // compared by address.
    auto lang = [](const char* name) -> const char* { return std::string_view(name) == "LANG" ? "de_DE" : nullptr; };
    EXPECT_EQ(wanted_from_environment(lang), (std::vector<std::string>{"pt-BR", "de_DE"}));
    EXPECT_EQ(choose(wanted_from_environment(lang), shipped), "pt");
    // The platform locale stays set between calls, so it is cleared again for the tests that
    // follow.
    set_platform_locale("");
}

TEST(Catalogue, TheBuildShipsEveryLanguageAndEachTranslates) {
    const std::vector<std::string> found = available(default_dir());
    EXPECT_EQ(found, shipped) << default_dir();
    const std::map<std::string, std::string> privacy = {
        {"ar", "الخصوصية"}, {"de", "Datenschutz"}, {"es", "Privacidad"}, {"fr", "Confidentialité"}, {"hi", "निजता"},
        {"it", "Privacy"}, {"ja", "プライバシー"}, {"pt", "Privacidade"}, {"ru", "Конфиденциальность"}, {"zh_CN", "隐私"}};
    for (const auto& [lang, word] : privacy) {
        ASSERT_TRUE(use(default_dir(), lang)) << lang;
        EXPECT_EQ(language(), lang);
        // The Italian word is the same as the English one, so in that round it is the language
        // check and the empty set of misses that show a catalogue is in use.
        EXPECT_EQ(tr("Privacy"), word) << lang;
        EXPECT_EQ(right_to_left(), lang == "ar") << lang;
        // In each round after the first this also shows that a switch of language forgets the
        // misses, since the round before left one behind.
        EXPECT_TRUE(misses().empty());
        // An id no catalogue has shows as it is and is remembered.
        EXPECT_EQ(tr("No such text"), "No such text");
        EXPECT_EQ(misses(), (std::set<std::string>{"No such text"}));
    }
    const int before = generation();
    ASSERT_TRUE(use(default_dir(), ""));
    EXPECT_GT(generation(), before);
    EXPECT_EQ(tr("Privacy"), "Privacy");
    EXPECT_TRUE(misses().empty());  // English has no catalogue to miss
}

TEST(Catalogue, ALanguageWithoutACatalogueKeepsTheTexts) {
    ASSERT_TRUE(use(default_dir(), "de"));
    // A failed switch, for an unknown language or a missing folder, returns false and changes
    // nothing: German stays in use with its texts.
    EXPECT_FALSE(use(default_dir(), "xx"));
    EXPECT_EQ(language(), "de");
    EXPECT_FALSE(use("/nonexistent", "fr"));
    EXPECT_EQ(tr("Privacy"), "Datenschutz");
    // The chosen language is shared by the whole process, so English is restored for later tests.
    use(default_dir(), "");
}

}  // namespace
}  // namespace engine::catalogue
