#pragma once
// The words the app shows, in the family's language: GNU gettext message catalogues (domain
// "chromble", <dir>/<language>/LC_MESSAGES/chromble.mo, compiled from po/ by the build). The
// message ids are the English texts, so English needs no catalogue and is what shows when a
// language has none.
//
// The language is chosen once at start (the runner does it) from, in order: the --lang option,
// the platform's locale (Android hands its locale over through set_platform_locale), then
// LANGUAGE (a colon list), LC_ALL, LC_MESSAGES and LANG as gettext reads them; "C" and "POSIX"
// mean English. The first that names a shipped catalogue wins ("pt_BR.UTF-8" finds "pt").
// The choice does not depend on the system having that locale installed.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::catalogue {

inline constexpr const char* domain = "chromble";

// Marks a text in code as a message id for xgettext where a widget translates it (a label's
// text); the text itself is unchanged.
constexpr const char* text_id(const char* s) { return s; }

// Where the catalogues are: the environment's CHROMBLE_LOCALE_DIR when set, else share/locale
// of the installed tree the program runs from, else the folder the build compiled them into.
std::filesystem::path default_dir();
// The languages with a catalogue under dir ("ar", "zh_CN"), sorted.
std::vector<std::string> available(const std::filesystem::path& dir);

// What the locale settings ask for, most wanted first: the platform's locale, then LANGUAGE's
// entries, then the first of LC_ALL, LC_MESSAGES, LANG that is set. `env` reads a variable
// (null when unset); by default the process environment.
std::vector<std::string> wanted_from_environment(const std::function<const char*(const char*)>& env = {});
// The first wanted language that has a catalogue; "" (English) when none has. A wanted "C",
// "POSIX" or "en..." stops the search at English.
std::string choose(const std::vector<std::string>& wanted, const std::vector<std::string>& available);

// Android's locale ("pt-BR"), handed over by the platform before the runner starts.
void set_platform_locale(std::string locale);
const std::string& platform_locale();

// Shows `language` ("" for English) from the catalogues under dir from now on; false (English
// kept) when dir has no catalogue for it.
bool use(const std::filesystem::path& dir, const std::string& language);
const std::string& language();
// Arabic, Hebrew, Persian, Urdu: laid out from the right.
bool right_to_left();
bool right_to_left(std::string_view language);
// Changes with every use(), so widgets know to set their text again.
int generation();

// The shown text for a message id: its translation, or the id itself when the catalogue has
// none (such ids are remembered in misses()).
std::string tr(const std::string& msgid);
// Message ids looked up in a non-English language that its catalogue lacks.
const std::set<std::string>& misses();
void clear_misses();

}  // namespace engine::catalogue
