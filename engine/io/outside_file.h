#pragma once
// Reading a file the app does not own: a setting, a run script, the user's folder names —
// anything outside the asset tree that a user, another program or a mistake may have put
// there. Only a regular file is read (a FIFO, a device or a folder is refused; the open never
// blocks), never more than the cap of its kind, and a text with a NUL byte in it is refused.
//
//   engine::OutsideFile f = engine::read_outside_file(path, engine::OutsideFile::config_bytes);
//   if (f.error == engine::OutsideFileError::Missing) return {};
//   if (!f) { engine::log::warning("Thing: ", f.reason); return {}; }
//   parse(f.text);

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class OutsideFileError {
    None,
    Missing,     // nothing of that name (or a dangling link)
    NotRegular,  // a folder, FIFO, socket or device, also through a link
    TooLarge,    // over the cap
    HasNul,      // a NUL byte in a text
    CannotRead,  // permissions, I/O error
};

struct OutsideFile {
    // Caps by kind: small settings files, run scripts.
    static constexpr std::size_t config_bytes = 64u << 10;
    static constexpr std::size_t script_bytes = 1u << 20;

    std::string text;
    OutsideFileError error = OutsideFileError::None;
    std::string why;     // "not a regular file", ...; empty on success
    std::string reason;  // "<path>: <why>", ready for one log line
    explicit operator bool() const { return error == OutsideFileError::None; }
};

// Reads the whole of `path` as text, at most max_bytes.
OutsideFile read_outside_file(const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace engine
