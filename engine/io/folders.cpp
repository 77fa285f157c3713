/*
 * Turns a snapshot of the HOME and XDG variables into the app's data and state folders and the
 * user's pictures folder. The data and state lookups prefer an absolute XDG value, then a path
 * under home, and give an empty path when neither is usable. The pictures lookup needs a home in
 * any case, because both its fallback and "$HOME" entries build on it. No folder is created or
 * checked for existence here.
 */
#include "engine/io/folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/io/outside_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::optional<std::string> env_value(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

// The leading slash is the whole test: "data" and "" give nullopt, "/data" passes without a look
// at the disk.
std::optional<fs::path> absolute_or_none(const std::optional<std::string>& value) {
    if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
    return fs::path(*value);
}

std::optional<fs::path> home_of(const FolderEnvironment& env) { return absolute_or_none(env.home); }
}  // namespace

FolderEnvironment FolderEnvironment::from_process() {
    FolderEnvironment env;
    env.home = env_value("HOME");
    if (!env.home || env.home->empty()) {
        // getpwuid returns static storage that a later call may overwrite, so the folder is copied
        // at once.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) env.home = std::string(pw->pw_dir);
    }
    env.xdg_data_home = env_value("XDG_DATA_HOME");
    env.xdg_config_home = env_value("XDG_CONFIG_HOME");
    env.xdg_state_home = env_value("XDG_STATE_HOME");
    return env;
}

fs::path data_folder(const FolderEnvironment& env) {
    if (auto data = absolute_or_none(env.xdg_data_home)) return *data / "chromble";
    if (auto home = home_of(env)) return *home / ".local" / "share" / "chromble";
    return {};
}

fs::path state_folder(const FolderEnvironment& env) {
    if (auto state = absolute_or_none(env.xdg_state_home)) return *state / "chromble";
    if (auto home = home_of(env)) return *home / ".local" / "state" / "chromble";
    return {};
}

std::optional<fs::path> parse_user_dir(const std::string& text, const std::string& name, const fs::path& home) {
    const std::string wanted = "XDG_" + name + "_DIR";
    std::optional<fs::path> found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] == '#') continue;
        if (line.compare(at, wanted.size(), wanted) != 0) continue;
        at += wanted.size();
        at = line.find_first_not_of(" \t", at);
        // The name was matched only as a prefix; this rejects longer ones such as
        // XDG_PICTURES_DIRS, where an S follows.
        if (at == std::string::npos || line[at] != '=') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line[at] != '"') continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = at + 1; i < line.size(); ++i) {
            // An escaped quote joins the value instead of closing it; a backslash ending the line
            // is kept, and the unclosed line is then skipped.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        // "$HOME/Art" leaves "/Art" after five characters; its slash must go, since joining an
        // absolute path would discard home. "$HOMEX" matches neither test.
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            found = rest.empty() ? home : home / rest;
        } else if (!value.empty() && value[0] == '/') {
            found = fs::path(value);
        }
        // The last valid line wins, as when the file is sourced by a shell.
    }
    return found;
}

fs::path pictures_folder(const FolderEnvironment& env) {
    auto home = home_of(env);
    if (!home) return {};
    fs::path fallback = *home / "Pictures";
    fs::path config = absolute_or_none(env.xdg_config_home).value_or(*home / ".config");
    OutsideFile dirs = read_outside_file(config / "user-dirs.dirs", OutsideFile::config_bytes);
    if (!dirs) {
        if (dirs.error != OutsideFileError::Missing) log::warning("Folders: ", dirs.reason, "; using ", fallback.string());
        return fallback;
    }
    auto dir = parse_user_dir(dirs.text, "PICTURES", *home);
    // Appending an empty component gives both sides a trailing slash, so "/home/u" and "/home/u/"
    // compare equal.
    if (!dir || (*dir / "").lexically_normal() == (*home / "").lexically_normal()) return fallback;
    return *dir;
}

}  // namespace engine
