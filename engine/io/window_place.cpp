/*
 * Keeps the window's place between runs as a small JSON object. Reading narrows step by step, from
 * file type and size to JSON syntax and then each number's range; the first failure logs a warning
 * and yields nothing, so the caller gets a complete place or none. Writing replaces the file
 * atomically but does not check ranges, so a place outside them is written and then refused at the
 * next read.
 */
#include "engine/io/window_place.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/io/file_write.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr int max_side = 16384;
constexpr int max_corner = 65536;
constexpr std::uintmax_t max_file_bytes = 4096;

// A float such as 80.0 is refused, not rounded. The range is checked on 64 bits before narrowing,
// so 4294967297 cannot pass as 1.
std::optional<int> whole_number_in(const json& object, const char* key, int low, int high) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::optional<WindowPlace> read_window_place(const fs::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link gets the warning below instead of
    // passing for a missing file.
    if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
    auto unreadable = [&](const std::string& why) {
        log::warning("Window place: ", file.string(), " ", why, "; the window opens at its first size");
        return std::nullopt;
    };
    if (!fs::is_regular_file(file, ec)) return unreadable("is not a regular file");
    // On an error file_size returns the largest uintmax_t, so that case is refused here too.
    if (fs::file_size(file, ec) > max_file_bytes) return unreadable("is too large");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return unreadable("is not a JSON object");
    const auto x = whole_number_in(doc, "x", -max_corner, max_corner);
    const auto y = whole_number_in(doc, "y", -max_corner, max_corner);
    const auto width = whole_number_in(doc, "width", 1, max_side);
    const auto height = whole_number_in(doc, "height", 1, max_side);
    if (!x || !y || !width || !height) return unreadable("lacks a corner or size in range");
    WindowPlace place{*x, *y, *width, *height, false};
    // Optional, unlike the four numbers: missing or not a boolean leaves it false.
    if (auto it = doc.find("maximised"); it != doc.end() && it->is_boolean()) place.maximised = it->get<bool>();
    return place;
}

bool write_window_place(const fs::path& file, const WindowPlace& place) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const json doc = {{"x", place.x}, {"y", place.y}, {"width", place.width}, {"height", place.height},
                      {"maximised", place.maximised}};
    const std::string text = doc.dump(2) + "\n";
    const FileWriteResult r = write_file_atomically(
        file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (!r) log::warning("Window place: cannot write ", file.string(), " (", r.reason, ")");
    return static_cast<bool>(r);
}

}  // namespace engine
