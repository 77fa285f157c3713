#pragma once
// The contact sheet: the whole content of an asset tree on one picture, so anyone can look at
// it at a glance. Rows from the top: the 72 outlines (a row per category), the papers and the
// draw-mode paper over a checkerboard, the backgrounds, the stickers, the brush shapes on dark
// grey, each pattern tiled 3 x 3 so a seam would show, then the interface: icons, plates, the
// sky, the category pictures and the picture thumbnails.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/image.h"

namespace chromble::content {

struct ContactSheet {
    engine::Image image;
    std::vector<std::string> missing;  // asset paths that were absent or did not decode
};

ContactSheet make_contact_sheet(const std::filesystem::path& assets);

}  // namespace chromble::content
