// chromble: reads the command line, registers the app's component classes and runs the app.

#include <csignal>
#include <cstdio>

#include "app/kiosk_quit.h"
#include "main/all_components.h"
#include "engine/command_line.h"
#include "engine/core/component_registry.h"
#include "engine/runner.h"
#include "host/desktop_host.h"

namespace {

engine::Application* signalled_app = nullptr;

extern "C" void QuitOnSignal(int) {
    if (signalled_app) signalled_app->end_run();  // one lock-free atomic store; no guard refuses a signal
}

// SIGTERM and SIGINT end the run the way closing the window does, so the workspace hands its
// picture over and the store writes it before the process goes. An SDL window answers them
// itself (as a quit event, which also wakes its wait); only where nothing took them yet (the
// headless run) are they ours.
void QuitOnStopSignals(engine::Application& app) {
    signalled_app = &app;
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction quit {};
        quit.sa_handler = QuitOnSignal;
        sigemptyset(&quit.sa_mask);
        sigaction(sig, &quit, nullptr);
    }
}

}  // namespace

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
    QuitOnStopSignals(runner.application());
    return created.runner->run();
}
