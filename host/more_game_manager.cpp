/*
 * Binds its own tap handler to the button beside it and sends taps through the gate, while
 * loadgame bypasses both gate and host.
 */
#include "host/more_game_manager.h"

#include "engine/core/world.h"
#include "host/host_call.h"

namespace chromble {

void MoreGameManager::describe(engine::ClassBuilder<MoreGameManager>& c) {
    HostButton::describe(c);
    // Bindings name these methods by text, so the strings must match those in on_enable.
    c.method("setMoreGame", &MoreGameManager::setMoreGame)
        .method("MoreGameBtnClicked", &MoreGameManager::MoreGameBtnClicked)
        .method("loadgame", &MoreGameManager::loadgame);
}

void MoreGameManager::on_enable() {
    Register("SetMoreGame", "setMoreGame");
    AttachTapOnce("MoreGameBtnClicked");
}

void MoreGameManager::MoreGameBtnClicked() { CallHostPastGate("MoreGame"); }

void MoreGameManager::loadgame() { world().load_scene(1); }

}  // namespace chromble
