#pragma once
// Thinning a line mask down to its one-cell-wide centre lines (Zhang & Suen). Redrawing the
// centre lines at one width evens out a picture whose lines came from several sources.
// Thinning keeps the topology: every enclosed area stays enclosed, none is opened or joined.

#include "tools/grid.h"

namespace chromble::content {

// The centre lines of `mask`, 8-connected and one cell wide.
Mask skeleton(const Mask& mask);

}  // namespace chromble::content
