#pragma once
// Kiosk mode (--kiosk): a child cannot leave the app. Every request to quit — the back key on
// the main menu or the agreement gate, the window's close, the host's Exit — comes to
// AskGrownUpToQuit instead of ending the run; a signal (the session ending) still ends it.
//
// The grown-up gate plugs in at AskGrownUpToQuit: it opens the gate over the screen the child
// sees and returns false; when a grown-up passes it, it calls application.end_run(). Until
// the gate exists every quit is refused with a log line.

#include "engine/core/world.h"
#include "engine/io/application.h"

namespace chromble {

// Decides one quit request in kiosk mode: true lets the run end after this frame.
bool AskGrownUpToQuit(engine::World& world, engine::Application& application, engine::QuitCause cause);

// Makes AskGrownUpToQuit the application's quit guard for the life of world.
void GuardQuitForKiosk(engine::World& world, engine::Application& application);

}  // namespace chromble
