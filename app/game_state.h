#pragma once
// GameState: the screens of the app scene. Each panel stands for one state; the navigation
// controller keeps a stack of them. Value 5 is not used.

#include <cstdint>
#include <string_view>

#include "engine/core/class_info.h"

namespace chromble {

enum class GameState : std::int32_t {
    MainMenu = 0,
    SelectionScene = 1,  // colour or draw
    CategoryScene = 2,
    ImageSelection = 3,
    ColoringScene = 4,   // the workspace and its final screen
    PrivacyPolicy = 6,
    Isolated = 7,        // nothing pushes it
    MyPictures = 8,      // the child's own pictures
};

// "MainMenu", "SelectionScene", ...; "GameState(<n>)" for a number without a name.
std::string_view game_state_name(GameState state);

// For scene files: states by name.
inline constexpr engine::EnumName<GameState> game_state_names[] = {
    {"MainMenu", GameState::MainMenu},           {"SelectionScene", GameState::SelectionScene},
    {"CategoryScene", GameState::CategoryScene}, {"ImageSelection", GameState::ImageSelection},
    {"ColoringScene", GameState::ColoringScene}, {"PrivacyPolicy", GameState::PrivacyPolicy},
    {"Isolated", GameState::Isolated},           {"MyPictures", GameState::MyPictures},
};

}  // namespace chromble
