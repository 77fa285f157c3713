// Preference files: any bytes open as the stored values or as an empty store with the file set
// aside (never lost, never overwritten); what a store then saves reads back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/io/preferences.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, removed at exit.
const fs::path& folder() {
    static const struct Folder {
        fs::path path;
        Folder() {
            // In memory where there is room: every save flushes its file.
            const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
            std::string pattern = (base / "chromble-fuzz-prefs-XXXXXX").string();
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

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::Capture quiet;
    const fs::path file = engine::Preferences::file_in(folder());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    {
        engine::Preferences prefs(file);
        if (!prefs.set_aside_file().empty() && read_all(prefs.set_aside_file()) != bytes) std::abort();
        // Whatever was read, values set now must come back from the file exactly.
        const std::string key = "k:" + bytes.substr(0, 16);
        const bool key_ok = engine::is_valid_utf8(key);
        const std::int32_t n = prefs.get_int(key, 7) + 1;
        const std::string text = bytes.substr(bytes.size() / 2);
        const bool text_ok = engine::is_valid_utf8(text);
        if (prefs.set_int(key, n) != key_ok) std::abort();
        if (prefs.set_string("text", text) != text_ok) std::abort();
        prefs.set_float("float", static_cast<float>(size) / 3.0f);
        if (!prefs.save()) std::abort();
        engine::Preferences again(file);
        if (!again.set_aside_file().empty()) std::abort();
        if (key_ok && again.get_int(key) != n) std::abort();
        if (text_ok && again.get_string("text") != text) std::abort();
        if (again.get_float("float") != static_cast<float>(size) / 3.0f) std::abort();
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
    return 0;
}
