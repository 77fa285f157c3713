#pragma once
// The front panels' calls into the sound manager and the publisher host bridge, by method
// name on the first live component of that class. Neither is required: without one the call
// does nothing (a missing sound plays nothing; host calls swallow their failures anyway).

#include <string_view>

namespace engine {
class World;
}

namespace chromble {

// "SoundManager": PlayButtonClickSound, PlayPlayButtonSound, ...
void CallSoundManager(engine::World& world, std::string_view method);
// "ADManager": ShowStartGame, ShowYS, ...
void CallADManager(engine::World& world, std::string_view method);

}  // namespace chromble
