#pragma once
// Key codes the app reads. Escape and the device back button share one code, so a single
// check serves the desktop and the phone; letters and digits are their lowercase character.

#include <optional>
#include <string_view>

namespace engine {

namespace key_code {
inline constexpr int escape = 27;  // Escape, and the Android back button
}  // namespace key_code

// The code of a key named in a script or a settings file: "escape" and "back" give 27, a
// single letter (either case) its lowercase character, a single digit its character.
// Returns nothing for any other name.
inline std::optional<int> key_code_from_name(std::string_view name) {
    if (name == "escape" || name == "back") return key_code::escape;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
    }
    return std::nullopt;
}

}  // namespace engine
