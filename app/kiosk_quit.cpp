#include "app/kiosk_quit.h"

#include "engine/core/log.h"

namespace chromble {

bool AskGrownUpToQuit(engine::World& world, engine::Application& application, engine::QuitCause cause) {
    (void)world;
    (void)application;
    engine::log::info("Kiosk: quitting needs a grown-up (", engine::quit_cause_name(cause),
                      "); refused, there is no grown-up gate yet");
    return false;
}

void GuardQuitForKiosk(engine::World& world, engine::Application& application) {
    application.set_quit_guard(
        [&world, &application](engine::QuitCause cause) { return AskGrownUpToQuit(world, application, cause); });
}

}  // namespace chromble
