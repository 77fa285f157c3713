#pragma once
// Where an installed program finds its data: the share folder of its install prefix, found
// from the program's own place (<prefix>/bin/chromble -> <prefix>/share), so that a package
// unpacked or moved anywhere finds its assets (share/chromble/assets) and its message
// catalogues (share/locale) without a path fixed at build time.

#include <filesystem>

namespace engine {

// <prefix>/share when this program runs from an installed tree (its share/chromble folder
// exists), else empty: a program in a build folder reads the source tree instead.
std::filesystem::path installed_data_folder();

}  // namespace engine
