#pragma once
// The mark on the chosen item of a pop-up's grid (a shape, a pattern, a background, a paper),
// so the child sees what is in use when the pop-up opens: a round item gets a ring (a child
// named "Ring", made the first time), a card item the selected card's plate.

#include <string_view>

namespace engine {
class Object;
}

namespace chromble {

// Marks the item named `chosen` among the grid's children and unmarks the others; an empty
// name unmarks all.
void ShowChoice(engine::Object* grid, std::string_view chosen);

}  // namespace chromble
