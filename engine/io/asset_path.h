#pragma once
// Asset paths are built from item names ("Drawings/" + category + "/" + picture), so they are
// checked before any file is touched: relative, '/'-separated segments of [A-Za-z0-9_ -] only,
// no empty segment, no extension, and the file they name must really lie inside the asset root
// once every symlink is followed.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class AssetPathError {
    None,
    Empty,         // "" (or only separators)
    Absolute,      // starts with '/'
    ParentStep,    // a ".." segment
    EmptySegment,  // "a//b" or a trailing '/'
    BadCharacter,  // anything outside [A-Za-z0-9_ -] and '/', e.g. '.', '\\', NUL, non-ASCII
    TooLong,       // over kMaxAssetPathLength bytes
    OutsideRoot,   // the file resolves (through a symlink) to a place outside the root
    NotFound,      // no file with any of the probed extensions
};

inline constexpr std::size_t kMaxAssetPathLength = 256;

std::string_view asset_path_error_name(AssetPathError error);

// The lexical check alone: no file system access.
AssetPathError check_asset_path(std::string_view path);

struct AssetFile {
    std::filesystem::path file;  // the real (canonical) file; empty unless error == None
    std::string extension;       // the extension that matched, e.g. "png"
    AssetPathError error = AssetPathError::None;
    std::string reason;
    explicit operator bool() const { return error == AssetPathError::None; }
};

// Finds root/path.<ext> for the first extension of `extensions` (without dots, in order) that
// names a regular file whose real path lies inside the real path of `root`. Logs nothing;
// the caller decides how loud a miss is.
AssetFile find_asset_file(const std::filesystem::path& root, std::string_view path,
                          std::span<const std::string> extensions);

}  // namespace engine
