// chromble: reads the command line, registers the app's component classes and runs the app.

#include <cstdio>

#include "app/kiosk_quit.h"
#include "main/all_components.h"
#include "engine/command_line.h"
#include "engine/core/component_registry.h"
#include "engine/runner.h"
#include "host/desktop_host.h"

int main(int argc, char** argv) {
    engine::CommandLine command_line = engine::parse_command_line(argc, argv);
    if (!command_line.ok()) {
        std::fprintf(stderr, "%s\n", command_line.error.c_str());
        return 2;
    }
    if (command_line.help) {
        std::fputs(engine::command_line_help().c_str(), stdout);
        return 0;
    }
    chromble::register_all_components(engine::component_registry());

    engine::Runner::Created created = engine::Runner::create(command_line.options);
    if (!created.runner) return created.exit_code;
    // On the desktop a stand-in plays the publisher's host activity (see host/desktop_host.h).
    engine::Runner& runner = *created.runner;
    chromble::DesktopHost::Install(runner.host_bridge(), &runner.application(),
                                   chromble::ReadDesktopHostConfig(runner.application().data_folder()));
    if (command_line.options.kiosk) chromble::GuardQuitForKiosk(runner.world(), runner.application());
    return created.runner->run();
}
