#pragma once
// Exact Euclidean distance fields over masks, and the morphology built on them. Growing and
// shrinking by a disc through a distance field keeps line widths even in every direction,
// which a square structuring element would not.

#include "tools/grid.h"

namespace chromble::content {

// Squared distance from every cell to the nearest set cell of `mask`. Cells of a mask with no
// set cell get a value larger than any distance inside the grid.
Grid<float> squared_distance_to(const Mask& mask);

// Cells within `radius` of a set cell (radius 0 returns a copy).
Mask dilate(const Mask& mask, float radius);

// Cells whose whole disc of `radius` lies inside the set (cells off the grid count as set, so
// shrinking never eats in from the picture border).
Mask erode(const Mask& mask, float radius);

// Dilate then erode: seals gaps narrower than about 2 * radius without thickening lines.
Mask close(const Mask& mask, float radius);

// Cells set in `a` or `b`; both must have the same size.
Mask unite(const Mask& a, const Mask& b);

}  // namespace chromble::content
