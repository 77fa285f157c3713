#pragma once
// Where make_bombs writes the hostile files for a test run (a folder of the build tree).

#include <filesystem>

namespace bombs {

inline std::filesystem::path file(const char* name) { return std::filesystem::path(CHROMBLE_BOMB_FILES) / name; }

}  // namespace bombs
