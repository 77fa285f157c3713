/*
 * Gives panel components a screen state and a pop-up flag, and a describe template that registers
 * both through whichever class C is being described, so derived panels can reuse it.
 */
#pragma once
#include <cstdint>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

enum class GameState : std::int32_t {
    MainMenu = 0, SelectionScene = 1, CategoryScene = 2, ImageSelection = 3, ColoringScene = 4,
    PrivacyPolicy = 6, Isolated = 7
};

class BasePanel : public engine::Component {
public:
    template <class C> static void describe(engine::ClassBuilder<C>& c) {
        c.field("state", &C::state).field("isPopup", &C::isPopup);
    }
    GameState state = GameState::MainMenu;
    bool isPopup = false;
};

}  // namespace chromble
