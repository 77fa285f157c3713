/*
 * Looks a state's name up in game_state_names and builds a text for numbers not listed there.
 */
#include "app/game_state.h"

#include <string>

namespace chromble {

std::string_view game_state_name(GameState state) {
    for (const auto& n : game_state_names)
        if (n.value == state) return n.name;
    // Static so the returned view outlives the call; the next unnamed state on the same thread
    // overwrites it. Value 5 gives "GameState(5)".
    static thread_local std::string unnamed;
    unnamed = "GameState(" + std::to_string(static_cast<std::int32_t>(state)) + ")";
    return unnamed;
}

}  // namespace chromble
