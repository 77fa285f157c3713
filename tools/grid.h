#pragma once
// A plain 2D grid of values, row-major, used for masks, labels and distance fields while the
// content tools process pictures. Rows follow the picture's own order (engine::Image keeps
// row 0 at the bottom); nothing here depends on which way up a picture is.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chromble::content {

template <typename T>
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<T> cells;

    Grid() = default;
    Grid(int w, int h, T fill = T{}) : width(w), height(h), cells(static_cast<std::size_t>(w) * h, fill) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(width) * y + x; }
    T& at(int x, int y) { return cells[index(x, y)]; }
    const T& at(int x, int y) const { return cells[index(x, y)]; }
    T& operator[](std::size_t i) { return cells[i]; }
    const T& operator[](std::size_t i) const { return cells[i]; }
    std::size_t size() const { return cells.size(); }
};

// 1 = set, 0 = clear.
using Mask = Grid<std::uint8_t>;

}  // namespace chromble::content
