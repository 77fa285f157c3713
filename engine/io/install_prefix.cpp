/*
 * Resolves the running program through /proc/self/exe, steps from its folder to the share folder
 * and returns that only if it holds a chromble folder.
 */
#include "engine/io/install_prefix.h"

#ifndef CHROMBLE_DATADIR_FROM_BINDIR
#define CHROMBLE_DATADIR_FROM_BINDIR "../share"
#endif

namespace engine {

namespace fs = std::filesystem;

fs::path installed_data_folder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path share = (program.parent_path() / CHROMBLE_DATADIR_FROM_BINDIR).lexically_normal();
    return fs::is_directory(share / "chromble", ec) ? share : fs::path{};
}

}  // namespace engine
