/*
 * Decides whether an asset path is acceptable and which real file it names. check_asset_path()
 * looks at the text alone, and find_asset_file() runs it first, so a malformed path never reaches
 * the file system. Each extension is then tried in turn, and a candidate counts only if its
 * canonical path is still under the canonical root. Failures come back as an error with a reason.
 */
#include "engine/io/asset_path.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string_view asset_path_error_name(AssetPathError error) {
    switch (error) {
        case AssetPathError::None: return "no error";
        case AssetPathError::Empty: return "empty path";
        case AssetPathError::Absolute: return "absolute path";
        case AssetPathError::ParentStep: return "'..' in path";
        case AssetPathError::EmptySegment: return "empty path segment";
        case AssetPathError::BadCharacter: return "character not allowed in path";
        case AssetPathError::TooLong: return "path too long";
        case AssetPathError::OutsideRoot: return "resolves outside the asset root";
        case AssetPathError::NotFound: return "not found";
    }
    return "?";
}

namespace {
bool allowed(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' ||
           c == '-';
}

// True when `inner` is `outer` or lies below it; both canonical.
bool inside(const fs::path& outer, const fs::path& inner) {
    // Compares whole path components, not characters: "/data/assets2" shares a text prefix with
    // "/data/assets" but differs in its last component, so it is not inside.
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *o != *i) return false;
    return true;
}
}  // namespace

AssetPathError check_asset_path(std::string_view path) {
    if (path.empty()) return AssetPathError::Empty;
    if (path.size() > kMaxAssetPathLength) return AssetPathError::TooLong;
    if (path.front() == '/') {
        // "/" and "//" hold nothing but separators and count as empty; "/a" is absolute.
        return path.find_first_not_of('/') == std::string_view::npos ? AssetPathError::Empty
                                                                      : AssetPathError::Absolute;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A trailing slash ends up here too: for "a/" the second round starts at 2, the length of
        // the text, and substr gives an empty segment.
        if (segment.empty()) return AssetPathError::EmptySegment;
        // Tested before the characters, since '.' is not an allowed one and ".." would otherwise
        // be reported as BadCharacter.
        if (segment == "..") return AssetPathError::ParentStep;
        for (char c : segment)
            if (!allowed(c)) return AssetPathError::BadCharacter;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return AssetPathError::None;
}

AssetFile find_asset_file(const fs::path& root, std::string_view path, std::span<const std::string> extensions) {
    AssetFile result;
    if (AssetPathError e = check_asset_path(path); e != AssetPathError::None) {
        result.error = e;
        result.reason = std::string(asset_path_error_name(e));
        return result;
    }
    std::error_code ec;
    // The root is resolved as well, because inside() compares it with resolved candidates; a root
    // reached through a symlink would otherwise match none of them.
    fs::path real_root = fs::canonical(root, ec);
    if (ec) {
        result.error = AssetPathError::NotFound;
        result.reason = "asset root " + root.string() + ": " + ec.message();
        return result;
    }
    bool escaped = false;
    for (const std::string& extension : extensions) {
        fs::path candidate = real_root / (std::string(path) + "." + extension);
        fs::path real = fs::canonical(candidate, ec);
        if (ec) continue;  // missing, or a dangling link
        if (!inside(real_root, real)) {
            escaped = true;
            // An escaping candidate does not end the search: a later extension may still name a
            // file inside the root.
            continue;
        }
        // Passes over a folder that happens to be called, say, "7.png".
        if (!fs::is_regular_file(real, ec)) continue;
        result.file = std::move(real);
        result.extension = extension;
        return result;
    }
    // OutsideRoot wins over NotFound if even one candidate escaped, so the caller can tell a
    // refusal from a plain miss.
    result.error = escaped ? AssetPathError::OutsideRoot : AssetPathError::NotFound;
    result.reason = std::string(asset_path_error_name(result.error));
    return result;
}

}  // namespace engine
