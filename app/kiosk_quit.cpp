#include "app/kiosk_quit.h"

#include "engine/core/log.h"
#include "ui/grown_up_gate.h"

namespace chromble {

bool AskGrownUpToQuit(engine::World& world, engine::Application& application, engine::QuitCause cause) {
    engine::log::info("Kiosk: quitting needs a grown-up (", engine::quit_cause_name(cause), ")");
    // The application outlives the world's screens, so the gate may hold on to it.
    if (!ui::GrownUpGate::Ask(world, [app = &application] { app->end_run(); }))
        engine::log::warning("Kiosk: no screen to ask a grown-up on; the quit is refused");
    return false;
}

void GuardQuitForKiosk(engine::World& world, engine::Application& application) {
    application.set_quit_guard(
        [&world, &application](engine::QuitCause cause) { return AskGrownUpToQuit(world, application, cause); });
}

}  // namespace chromble
