#pragma once
// The whole app on the headless backend in a scratch folder, for the soak and the scene fuzzer:
// its data, preferences and saved pictures never reach the user's folders, links open nothing,
// and the desktop's stand-in host answers as it does in the app. Several runs may follow one
// another in one process.

#include <filesystem>
#include <memory>

#include "engine/runner.h"
#include "main/app_singletons.h"

namespace chromble {

// A fresh folder under `base` named from `prefix` (mkdtemp), removed with everything in it when
// the object goes. Aborts when no folder can be made: nothing could run without one.
class ScratchFolder {
public:
    ScratchFolder(const std::filesystem::path& base, const char* prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A headless runner of the app with `options` (headless is set; data under scratch/data,
// pictures under scratch/pictures). Register the components before the first call.
std::unique_ptr<engine::Runner> StartSandboxedApp(engine::RunOptions options, const std::filesystem::path& scratch);

}  // namespace chromble
