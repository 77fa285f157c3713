#pragma once
// Placing a drawn subject on its page: measuring what was drawn and centring it.

#include <optional>

#include "engine/io/image.h"

namespace chromble::content {

struct Bounds {
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // inclusive, in the image's own rows
    int width() const { return max_x - min_x + 1; }
    int height() const { return max_y - min_y + 1; }
};

// The box around every pixel with alpha above `threshold`; nothing when no pixel is.
std::optional<Bounds> drawn_bounds(const engine::Image& image, int threshold = 0);

// Moves the drawing by whole pixels so its drawn box sits in the middle of the page
// (an odd leftover pixel goes to the right and top). Pixels moved off the page are lost,
// so only call it when the drawing fits.
void centre_drawing(engine::Image& image);

}  // namespace chromble::content
