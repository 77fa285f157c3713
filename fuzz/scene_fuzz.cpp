// Scene and template files: any text reads as a template or as one refusal; what reads is
// copied into the running headless app (engine and app components, real services) and runs a
// few frames before it is destroyed again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/all_components.h"
#include "app/game_manager.h"
#include "audio/sound_manager.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_file.h"
#include "engine/core/template.h"
#include "engine/runner.h"
#include "gallery/capture_gallery_screenshot.h"
#include "host/desktop_host.h"

namespace {

namespace fs = std::filesystem;

// Keeps the app's data and pictures out of the user's folders.
const fs::path& scratch() {
    static const struct Folder {
        fs::path path;
        Folder() {
            // In memory where there is room: every save flushes its file.
            const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
            std::string pattern = (base / "chromble-fuzz-scene-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

class NoUrls final : public engine::UrlOpener {
public:
    bool open(std::string_view) override { return false; }
};

// The app's singletons take a destroyed instance for the end of the process; a new run in the
// same process starts them afresh, as a new process would.
void reset_singletons() {
    chromble::GameManager::ResetStatics();
    chromble::SoundManager::ResetStatics();
    chromble::CaptureGalleryScreenshot::ResetStatics();
}

std::unique_ptr<engine::Runner> make_runner() {
    engine::RunOptions options;
    options.headless = true;
    options.size = {160, 100};
    options.data_dir = scratch() / "data";
    const fs::path scratch_pictures = scratch() / "pictures";
    auto runner = std::make_unique<engine::Runner>(options, std::make_unique<engine::HeadlessBackend>(options.size),
                                                   std::nullopt);
    runner->application().set_url_opener(std::make_unique<NoUrls>());
    runner->application().set_pictures_folder(scratch_pictures);
    // The desktop's stand-in for the host activity, as the app installs it.
    chromble::DesktopHost::Install(runner->host_bridge(), &runner->application(),
                                   chromble::ReadDesktopHostConfig(runner->application().data_folder()));
    runner->screen_capture().writer().set_folder(scratch_pictures);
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
    reset_singletons();
    // A copied component may end the run (quit) or load another scene; start over then.
    if (!running || runner->world().scene() != scene) {
        runner.reset();
        reset_singletons();
        runner = make_runner();
    }
    return 0;
}
