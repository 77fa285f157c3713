#pragma once
// Where the app keeps its files on a Linux desktop, after the XDG base-directory and
// user-dirs conventions. The lookups take the environment as a value so tests can vary it.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FolderEnvironment {
    std::optional<std::string> home;             // $HOME (or the password database's entry)
    std::optional<std::string> xdg_data_home;    // $XDG_DATA_HOME
    std::optional<std::string> xdg_config_home;  // $XDG_CONFIG_HOME
    std::optional<std::string> xdg_state_home;   // $XDG_STATE_HOME

    // Reads this process's environment.
    static FolderEnvironment from_process();
};

// $XDG_DATA_HOME/chromble, or ~/.local/share/chromble. A relative or empty $XDG_DATA_HOME is
// ignored, as the convention says. Empty when there is no home either.
std::filesystem::path data_folder(const FolderEnvironment& env);

// $XDG_STATE_HOME/chromble, or ~/.local/state/chromble: what a run leaves for the next one
// that is no preference (the window's place). Relative or empty values are ignored, as above.
std::filesystem::path state_folder(const FolderEnvironment& env);

// The user's Pictures folder: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs), what `xdg-user-dir PICTURES` prints; ~/Pictures when the file or
// the entry is missing, malformed, or names the home folder itself (a disabled entry).
std::filesystem::path pictures_folder(const FolderEnvironment& env);

// The value of XDG_<name>_DIR in a user-dirs.dirs text ("$HOME/..." or an absolute path in
// double quotes, backslash escapes allowed), with $HOME expanded; nullopt when absent or
// malformed.
std::optional<std::filesystem::path> parse_user_dir(const std::string& text, const std::string& name,
                                                    const std::filesystem::path& home);

}  // namespace engine
