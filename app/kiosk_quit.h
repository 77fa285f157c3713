#pragma once
// Kiosk mode (--kiosk): a child cannot leave the app. Every request to quit — the back key on
// the main menu or the agreement gate, the window's close, the host's Exit — comes to
// AskGrownUpToQuit instead of ending the run; a signal (the session ending) still ends it.
//
// AskGrownUpToQuit opens the grown-up gate (ui/grown_up_gate.h) over the screen the child sees
// and refuses the request; when a grown-up passes the gate, it calls application.end_run().
// A wrong answer, the gate's cross or the back key close the gate and the app goes on.

#include "engine/core/world.h"
#include "engine/io/application.h"

namespace chromble {

// Decides one quit request in kiosk mode: true lets the run end after this frame.
bool AskGrownUpToQuit(engine::World& world, engine::Application& application, engine::QuitCause cause);

// Makes AskGrownUpToQuit the application's quit guard for the life of world.
void GuardQuitForKiosk(engine::World& world, engine::Application& application);

}  // namespace chromble
