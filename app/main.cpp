// chromble: reads the command line, registers the app's component classes and runs the app.

#include <cstdio>

#include "app/app_components.h"
#include "canvas/pigmora_components.h"
#include "engine/command_line.h"
#include "engine/core/component_registry.h"
#include "engine/runner.h"
#include "ui/ui_components.h"

namespace {

// Every app library that has component classes adds them here, one call per library, before
// the first scene is read (the engine's own layers register themselves in the runner).
void register_app_components(engine::ComponentRegistry& registry) {
    ui::register_ui_components(registry);            // chromble_ui
    chromble::register_app_components(registry);     // chromble_app
    chromble::register_canvas_components(registry);  // chromble_pigmora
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
    register_app_components(engine::component_registry());

    engine::Runner::Created created = engine::Runner::create(command_line.options);
    if (!created.runner) return created.exit_code;
    return created.runner->run();
}
