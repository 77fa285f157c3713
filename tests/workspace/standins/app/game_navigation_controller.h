#pragma once
#include <vector>

#include "app/base_panel.h"

namespace chromble {

// Records pops; the stack is whatever the test puts there.
class GameNavigationController {
public:
    static GameNavigationController* Instance() { return current; }
    void PopMenuToState(GameState g) { pops.push_back(g); }
    GameState NavigationStackPeek() const { return stack.back(); }

    static inline GameNavigationController* current = nullptr;
    std::vector<GameState> stack{GameState::MainMenu};
    std::vector<GameState> pops;
};

}  // namespace chromble
