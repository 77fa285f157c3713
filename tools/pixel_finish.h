#pragma once
// Last touches before a generated picture is stored.

#include "engine/io/image.h"

namespace chromble::content {

struct FinishSettings {
    bool white = false;   // colour every pixel white, keeping its alpha (brush shapes the palette tints)
    bool opaque = false;  // alpha 255 everywhere (pattern tiles replace canvas pixels whole)
    int levels = 0;       // 2..255: round each colour channel to this many steps, so grain compresses
    int max_alpha = 255;  // cap on alpha (a grain that must stay faint)
    bool hard = false;    // alpha to 0 or 255 at half way (stamps that must not leave the page see-through)
};

void finish_pixels(engine::Image& image, const FinishSettings& settings);

}  // namespace chromble::content
