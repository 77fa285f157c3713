#include "main/sandboxed_run.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/backend/headless/headless_backend.h"
#include "host/desktop_host.h"

namespace chromble {

namespace fs = std::filesystem;

namespace {

// Links open nothing, and say they did.
class NoUrls final : public engine::UrlOpener {
public:
    bool open(std::string_view) override { return true; }
};

}  // namespace

ScratchFolder::ScratchFolder(const fs::path& base, const char* prefix) {
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // With an error code a failed removal does not throw out of the destructor; leftovers simply
    // stay on disk.
    fs::remove_all(path_, ec);
}

std::unique_ptr<engine::Runner> StartSandboxedApp(engine::RunOptions options, const fs::path& scratch) {
    options.headless = true;
    options.data_dir = scratch / "data";
    const fs::path pictures = scratch / "pictures";
    auto runner = std::make_unique<engine::Runner>(options, std::make_unique<engine::HeadlessBackend>(options.size),
                                                   std::nullopt);
    runner->application().set_url_opener(std::make_unique<NoUrls>());
    runner->application().set_pictures_folder(pictures);
    DesktopHost::Install(runner->host_bridge(), &runner->application(),
                         ReadDesktopHostConfig(runner->application().data_folder()));
    // The capture writer has a folder setting of its own besides the application's.
    runner->screen_capture().writer().set_folder(pictures);
    return runner;
}

}  // namespace chromble
