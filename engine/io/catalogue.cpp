/*
 * Picks a display language and looks texts up in gettext catalogues. wanted_from_environment
 * gathers locale names in order of preference, choose matches them against a list such as
 * available reads from disk, and use makes a language current by pointing gettext at its folder
 * and name. After that tr translates through dgettext and records ids without a translation. The
 * functions share one process-wide State with no lock, and use also changes the process's LANGUAGE
 * variable.
 */
#include "engine/io/catalogue.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/install_prefix.h"

#ifndef CHROMBLE_DEFAULT_LOCALE_DIR
#define CHROMBLE_DEFAULT_LOCALE_DIR "locale"
#endif

// glibc's catalogue cache counter: bumped after LANGUAGE changes, as the gettext manual says.
extern "C" int _nl_msg_cat_cntr;

namespace engine::catalogue {

namespace fs = std::filesystem;

namespace {

struct State {
    std::string language;
    std::string platform_locale;
    int generation = 0;
    std::set<std::string> misses;
};

State& state() {
    static State s;
    return s;
}

// "pt_BR.UTF-8@euro" -> "pt_BR"; "pt-BR" -> "pt_BR".
std::string bare(std::string_view name) {
    std::string s(name.substr(0, name.find_first_of(".@")));
    std::replace(s.begin(), s.end(), '-', '_');
    return s;
}

// gettext reads LANGUAGE only when the messages locale is not plain "C"; C.UTF-8 is built into
// glibc, so this works whatever locales the system has installed. Libraries that set the
// locale from an empty environment put it back to "C", so it is checked before each lookup.
void messages_locale() {
    const char* now = std::setlocale(LC_MESSAGES, nullptr);
    if (now && std::string_view(now) != "C" && std::string_view(now) != "POSIX") return;
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) std::setlocale(LC_MESSAGES, "");
}

// Expects a name already through bare(): "C.UTF-8" and "en-GB" match only once they are "C" and
// "en_GB".
bool is_english(std::string_view s) { return s == "C" || s == "POSIX" || s == "en" || s.starts_with("en_"); }

}  // namespace

fs::path default_dir() {
    if (const char* dir = std::getenv("CHROMBLE_LOCALE_DIR"); dir && *dir) return dir;
    if (fs::path share = installed_data_folder(); !share.empty()) return share / "locale";
    return CHROMBLE_DEFAULT_LOCALE_DIR;
}

std::vector<std::string> available(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened yields an end iterator, so the list comes out empty.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::error_code e2;
        if (fs::is_regular_file(entry.path() / "LC_MESSAGES" / (std::string(domain) + ".mo"), e2))
            out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> wanted_from_environment(const std::function<const char*(const char*)>& env_in) {
    auto env = env_in ? env_in : [](const char* n) -> const char* { return std::getenv(n); };
    std::vector<std::string> out;
    if (!state().platform_locale.empty()) out.push_back(state().platform_locale);
    // Empty entries are skipped: "pt_BR::de" adds "pt_BR" and "de".
    if (const char* list = env("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (std::string_view one = rest.substr(0, colon); !one.empty()) out.emplace_back(one);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = env(name); v && *v) {
            out.emplace_back(v);
            break;
        }
    return out;
}

// Tries each wanted name in full, then its language part, before moving to the next: with only
// "de" and "pt" available, {"fr_CA", "pt_BR", "de"} gives "pt". An empty result means English,
// whether asked for or left over.
std::string choose(const std::vector<std::string>& wanted, const std::vector<std::string>& available) {
    auto has = [&](const std::string& s) { return std::find(available.begin(), available.end(), s) != available.end(); };
    for (const std::string& w : wanted) {
        const std::string name = bare(w);
        if (name.empty()) continue;
        if (is_english(name)) return "";
        if (has(name)) return name;
        const std::string base = name.substr(0, name.find('_'));
        if (has(base)) return base;
        // Plain Chinese and Singapore's are written in simplified characters, as zh_CN is.
        if ((name == "zh" || name == "zh_SG") && has("zh_CN")) return "zh_CN";
    }
    return "";
}

void set_platform_locale(std::string locale) { state().platform_locale = std::move(locale); }
const std::string& platform_locale() { return state().platform_locale; }

bool use(const fs::path& dir, const std::string& language) {
    State& s = state();
    if (!language.empty()) {
        std::error_code ec;
        // Checked before anything changes, so a refusal leaves language, generation and misses as
        // they were.
        if (!fs::is_regular_file(dir / language / "LC_MESSAGES" / (std::string(domain) + ".mo"), ec)) {
            log::warning("Catalogue: no ", language, " catalogue under ", dir.string(), "; the texts stay English");
            return false;
        }
        messages_locale();
        bindtextdomain(domain, dir.c_str());
        bind_textdomain_codeset(domain, "UTF-8");
        // Replaces the user's value, so a later wanted_from_environment() on the process
        // environment finds this language in LANGUAGE. Choosing English leaves the variable alone,
        // since tr then returns before reaching gettext.
        setenv("LANGUAGE", language.c_str(), 1);
    }
    s.language = language;
    // Comes after setenv: the new count makes gettext look again instead of using translations
    // cached for the earlier language.
    ++_nl_msg_cat_cntr;
    ++s.generation;
    s.misses.clear();
    return true;
}

const std::string& language() { return state().language; }

bool right_to_left(std::string_view language) {
    const std::string_view base = language.substr(0, language.find('_'));
    return base == "ar" || base == "he" || base == "fa" || base == "ur";
}
bool right_to_left() { return right_to_left(state().language); }

int generation() { return state().generation; }

std::string tr(const std::string& msgid) {
    State& s = state();
    // The empty id is kept from gettext, which would return the catalogue's header entry for it.
    if (s.language.empty() || msgid.empty()) return msgid;
    messages_locale();
    const char* shown = dgettext(domain, msgid.c_str());
    // dgettext returns the very pointer it was given when it finds nothing, so pointers are
    // compared, not text: a translation spelled like its id is not a miss.
    if (shown == msgid.c_str()) {
        s.misses.insert(msgid);
        return msgid;
    }
    return shown;
}

// Refers to the live set, which a successful use() and clear_misses() empty.
const std::set<std::string>& misses() { return state().misses; }
void clear_misses() { state().misses.clear(); }

}  // namespace engine::catalogue
