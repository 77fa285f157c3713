// Scene and template files: any text reads as a template or as one refusal; what reads is
// copied into the running headless app (engine and app components, real services) and runs a
// few frames before it is destroyed again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "main/all_components.h"
#include "main/sandboxed_run.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_file.h"
#include "engine/core/template.h"
#include "engine/runner.h"

namespace {

namespace fs = std::filesystem;

// Keeps the app's data and pictures out of the user's folders; in memory where there is room.
const fs::path& scratch() {
    static const chromble::ScratchFolder folder(
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path(), "chromble-fuzz-scene");
    return folder.path();
}

std::unique_ptr<engine::Runner> make_runner() {
    engine::RunOptions options;
    options.size = {160, 100};
    auto runner = chromble::StartSandboxedApp(options, scratch());
    for (int frame = 0; frame < 3; ++frame) runner->step();  // the first scenes are in
    return runner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<engine::Runner> runner;
    static int scene = -1;
    // CHROMBLE_FUZZ_LOG=1 shows the log lines (reproducing a finding).
    static const bool echo = std::getenv("CHROMBLE_FUZZ_LOG") != nullptr;
    engine::log::Capture quiet(echo);
    if (!runner) {
        chromble::register_all_components(engine::component_registry());
        runner = make_runner();
        scene = runner->world().scene();
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<engine::Template> t = engine::read_scene_file(text, "fuzz", &runner->assets());
    if (!t) return 0;
    std::vector<engine::Ref<engine::Object>> copies;
    for (engine::Object* o : runner->world().instantiate_all(*t)) copies.emplace_back(o);
    bool running = true;
    for (int frame = 0; frame < 3 && running; ++frame) running = runner->step();
    for (const auto& c : copies)
        if (c) c->destroy();
    if (running) running = runner->step();
    // A destroyed copy of a singleton left its class refusing new instances.
    chromble::ResetAppSingletons();
    // A copied component may end the run (quit) or load another scene; start over then.
    if (!running || runner->world().scene() != scene) {
        runner.reset();
        chromble::ResetAppSingletons();
        runner = make_runner();
    }
    return 0;
}
