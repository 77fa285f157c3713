#pragma once
// Small picture states for the store's tests, and a scratch folder.

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "pictures/picture_state.h"

namespace chromble::test {

// A w x h state whose pixels are a pattern of `seed`, with two stickers and a background.
inline PictureState PatternState(std::uint32_t seed, int w = 64, int h = 48) {
    PictureState s;
    s.width = w;
    s.height = h;
    s.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
        // Runs of one byte, as paint makes them, with a little noise so no two seeds agree.
        if (i % 97 == 0) x = x * 1664525u + 1013904223u;
        s.pixels[i] = static_cast<std::uint8_t>((x >> 24) + (i % 4 == 3 ? 255 : 0));
    }
    s.pixels[0] = static_cast<std::uint8_t>(seed);
    s.pixels[1] = static_cast<std::uint8_t>(seed >> 8);
    s.background = "03";
    s.stickers = {{"07", 12.5f, -40.0f}, {"11", 0.0f, 100.25f}};
    return s;
}

struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        static std::atomic<int> n{0};
        path = std::filesystem::temp_directory_path() /
               ("chromble_pictures_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::remove_all(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

}  // namespace chromble::test
