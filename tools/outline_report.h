#pragma once
// Measures a finished outline picture the way the leak check judges it.

#include <string>
#include <vector>

#include "engine/io/image.h"
#include "tools/fit.h"

namespace chromble::content {

struct OutlineReport {
    bool binary = true;          // every pixel is opaque black or fully transparent
    int inside_areas = 0;        // areas a tap can fill apart from the background
    int smallest_area = 0;       // pixels of the smallest inside area
    float smallest_radius = 0;   // inner radius of the thinnest inside area
    double inside_share = 0.0;   // inside pixels / pixels within the drawing's outer edge
    Bounds bounds;               // drawn box (image rows, bottom first)
    std::vector<std::string> problems;  // empty when the picture passes
};

// Judges a picture of the canvas size against the house rules for outlines: binary, at least
// two sizeable inside areas, no inside area under the size bound, drawn box centred with a
// margin and filling the page in one direction.
OutlineReport report_outline(const engine::Image& picture);

}  // namespace chromble::content
