#pragma once
// Turns rasterised art into a colouring outline: opaque black lines of one even width on a
// transparent page, every inside area sealed against the background under a 4-connected fill,
// and no inside area too small for a child's finger.

#include "engine/io/image.h"
#include "tools/grid.h"

namespace chromble::content {

// The smallest inside area a picture may keep: at least this many pixels and room for a disc
// of this radius (on the 580 x 781 canvas about a fingertip on a phone). Smaller pockets are
// filled in black.
inline constexpr int kMinInsideArea = 1000;
inline constexpr float kMinInsideRadius = 6.0f;

// A 40 px fingertip on a 1280 x 800 screen, where the workspace shows the page 800 / 781 times
// its size: the narrowest an area meant for colouring may be (radius, page pixels).
inline constexpr float kFingertipRadius = 40.0f / 2.0f * 781.0f / 800.0f;

// The drawn box of a picture is fitted to the page less this margin on every side, and never
// comes closer to the edge than kMinMargin.
inline constexpr int kMargin = 36;
inline constexpr int kMinMargin = 24;

struct OutlineSettings {
    float line_width = 12.0f;
    float hairline_radius = 2.0f;      // gaps up to about twice this between lines are sealed
    // The colour art's outer edge is taken this far inside the colour, where the line art
    // mostly lies, so the two do not draw parallel lines.
    float rim_inset = 5.0f;
    // Edge cells this close to a line are left to it (seeding them would put bumps on the
    // line); kept well under line_width / 2 so the new line still joins the old.
    float rim_clearance = 3.0f;
    bool even_width = true;            // redraw every line along its centre at line_width
    float bridge_reach = 60.0f;        // strokes ending this close short of a line are carried on to it (0: never)
    float solid_radius = 14.0f;        // parts holding a disc this wide stay solid
    int min_area = kMinInsideArea;
    float min_inner_radius = kMinInsideRadius;
    // Colour art only (no line art): strokes darker than this luminance become lines. With or
    // without line art: where two colour areas of at least `detail_area` pixels meet a line is
    // drawn (0: only the line art and the silhouette).
    int dark_luminance = 0;
    int detail_area = 0;
    float colour_tolerance = 30.0f;
};

// `line_art` (may be null) holds black lines already at the final width; `colour_art` is the
// filled version of the same picture on the same page. Both must have the same size.
// The result has the same size; every pixel is (0, 0, 0, 255) or (0, 0, 0, 0).
engine::Image make_outline(const engine::Image* line_art, const engine::Image& colour_art,
                           const OutlineSettings& settings);

// The line cells of an outline picture (alpha at least 128).
Mask line_cells(const engine::Image& picture);

// Fills inside areas that fail the size bound into `lines`. Returns how many were filled.
// When `round` is given, the filled pockets that are round rather than long (a wheel, an eye,
// not a sliver between two lines) are also set in it.
int fill_small_pockets(Mask& lines, int min_area, float min_inner_radius, Mask* round = nullptr);

}  // namespace chromble::content
