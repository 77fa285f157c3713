#pragma once
// GameState: the screens of the app scene. Each panel stands for one state; the navigation
// controller keeps a stack of them.
//
// The built-in states keep their names and numbers (5 is not used). Any other name a panel
// template, a button or a scene gives names a screen of the app's own: it gets the next number
// after the built-in ones the first time it is read, and keeps it for the process. So a new
// screen needs no entry here — its template names its state, a button pushes that name.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/class_info.h"
#include "engine/core/field_codec.h"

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

inline constexpr engine::EnumName<GameState> built_in_game_states[] = {
    {"MainMenu", GameState::MainMenu},           {"SelectionScene", GameState::SelectionScene},
    {"CategoryScene", GameState::CategoryScene}, {"ImageSelection", GameState::ImageSelection},
    {"ColoringScene", GameState::ColoringScene}, {"PrivacyPolicy", GameState::PrivacyPolicy},
    {"Isolated", GameState::Isolated},           {"MyPictures", GameState::MyPictures},
};

// The state of a name, numbering a new name (see the top). An empty name has none, nor a new
// one once 256 names are known.
std::optional<GameState> game_state_named(std::string_view name);
// The state of a name already known, without numbering a new one.
std::optional<GameState> find_game_state(std::string_view name);
// "MainMenu", a name given to a screen of the app's own, or "GameState(<n>)" for a number
// without a name.
std::string_view game_state_name(GameState state);

}  // namespace chromble

namespace engine {

// A state field reads a name (as game_state_named) or a number.
template <> struct FieldCodec<chromble::GameState> {
    static bool read(FieldReader& r, chromble::GameState& out);
};

}  // namespace engine
