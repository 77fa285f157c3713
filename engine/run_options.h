#pragma once
// What one run of the app is asked to do: the command line's options as values.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/backend/backend.h"

namespace engine {

struct RunOptions {
    bool headless = false;
    // Headless: the frame size. Windowed: the window's first size, given on the command line
    // (size_given), else the remembered one (engine/io/window_place.h).
    FrameSize size{1280, 800};
    bool size_given = false;
    // Windowed: the window fills the screen; F11 toggles it.
    bool fullscreen = false;
    // Windowed: full screen that F11 does not leave; the app installs a quit guard, which the
    // back key's quit and the window's close must pass (engine/io/application.h).
    bool kiosk = false;
    // A run script (engine/input/script.h); relative shot names land in the working folder.
    std::optional<std::filesystem::path> script;
    // Stop after this many frames (at least 1).
    std::optional<std::int64_t> frames;
    // Replaces the persistent data folder (preferences) and puts the Pictures folder (screen
    // captures) and the state folder (the window's place) inside it as "Pictures" and
    // "state"; empty keeps the XDG defaults.
    std::filesystem::path data_dir;
    // Replaces the asset root; empty keeps the default (<source tree>/assets).
    std::filesystem::path asset_root;
    // The scene loaded first: first_scene_name when set ("ui-gallery" for scenes/ui-gallery),
    // else scene number first_scene.
    int first_scene = 0;
    std::string first_scene_name;
    // When >= 0: once the first frame has been shown (presented), the line "first frame" is
    // written to this file descriptor, which is then closed. Lets a parent process time the
    // start as a person sees it.
    int first_frame_fd = -1;
    // --lang: the language of the shown texts ("ar", "pt_BR"); empty: from the locale
    // settings (engine/io/catalogue.h).
    std::string language;
};

}  // namespace engine
