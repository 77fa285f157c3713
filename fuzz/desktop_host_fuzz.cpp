// desktop-host.json: any text gives answers only when it is a JSON object whose "answers" are
// all texts (and holds no NUL), and then exactly those answers; anything else gives none and
// one warning. The same text read from a file in a data folder gives the same answers.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/io/outside_file.h"
#include "host/desktop_host.h"

namespace {
const std::filesystem::path& folder() {
    static const std::filesystem::path f = [] {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::temp_directory_path(ec) /
                                  ("chromble-fuzz-host-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        return p;
    }();
    return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::Capture quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    chromble::DesktopHostConfig parsed = chromble::ParseDesktopHostConfig(text, "fuzz");
    const std::size_t warnings = quiet.messages(engine::log::Level::Warning).size();
    if (warnings > 1) std::abort();
    if (warnings == 1 && !parsed.answers.empty()) std::abort();
    if (text.find('\0') != std::string::npos && !parsed.answers.empty()) std::abort();

    {
        std::ofstream out(folder() / chromble::DesktopHost::ConfigFile, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
    }
    chromble::DesktopHostConfig read = chromble::ReadDesktopHostConfig(folder());
    // A file over the size cap is refused whole; any other reads as the text does.
    if (size <= engine::OutsideFile::config_bytes && read.answers != parsed.answers) std::abort();
    if (size > engine::OutsideFile::config_bytes && !read.answers.empty()) std::abort();
    return 0;
}
