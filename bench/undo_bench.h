#pragma once
// What the undo history stores for the bench's thirty-step session on the outline picture.

#include <cstddef>

namespace chromble::bench {

std::size_t thirty_undo_steps_bytes();

}  // namespace chromble::bench
