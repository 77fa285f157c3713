#pragma once
// Where the desktop window was and how large, kept between runs in the state folder as a small
// JSON file: { "x": 80, "y": 60, "width": 1280, "height": 800, "maximised": false }.
// The size is the window's own (not full screen): leaving full screen or a maximised window
// comes back to it.

#include <filesystem>
#include <optional>

namespace engine {

struct WindowPlace {
    int x = 0;  // the top left corner of the window's frame (its title bar) on the desktop
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
    bool operator==(const WindowPlace&) const = default;
};

// The file's name in the state folder.
inline constexpr const char* window_place_file_name = "window.json";

// The place in `file`; nullopt when there is none (silently) or it does not read as one (with
// a warning naming the file): sides must be 1 to 16384, the corner within +-65536.
std::optional<WindowPlace> read_window_place(const std::filesystem::path& file);
// Writes `place` to `file` atomically, creating its folder; false with a warning on failure.
bool write_window_place(const std::filesystem::path& file, const WindowPlace& place);

}  // namespace engine
