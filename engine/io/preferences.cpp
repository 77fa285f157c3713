/*
 * Keeps a map of named int, float and string values in memory and mirrors it to one JSON file.
 * Construction loads the file, the getters and setters then work on the map alone, and save()
 * writes the whole map back, also from the destructor when a change is still unsaved. A file that
 * cannot be read or parsed is renamed out of the way so that a later save does not destroy it. If
 * even that rename fails, keep_file_ blocks saving. Setters refuse what could not be written and
 * read back: text that is not UTF-8 and floats that are not finite.
 */
#include "engine/io/preferences.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/io/file_write.h"
#include "engine/io/outside_file.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr std::string_view kFormat = "chromble-preferences";
constexpr int kVersion = 1;
// 16 * 2^20 = 16777216 bytes, passed to the reader as its size limit.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Reads the file into `text`; false when it does not exist. Other read errors are reported
// through `error`.
bool read_file(const fs::path& file, std::string& text, std::string& error) {
    OutsideFile read = read_outside_file(file, kMaxFileBytes);
    if (read.error == OutsideFileError::Missing) return false;
    if (!read) {
        error = read.why;
        // True with `error` filled means that something is there but unusable, so load() must not
        // mistake it for a first run.
        return true;
    }
    text = std::move(read.text);
    return true;
}

// Moves `from` to `to` only if `to` is free. `taken` separates the two failures: true means that
// the name exists and another may be tried, false that the move itself failed and other names
// would not help.
bool rename_no_replace(const fs::path& from, const fs::path& to, bool& taken) {
    taken = false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // No RENAME_NOREPLACE on this file system: a hard link refuses to replace as well.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        // The link attempt has set errno anew, so an occupied name is still reported as taken on
        // this path.
        if (errno == EEXIST) taken = true;
    }
    return false;
}

// Renames a broken file to <file>.broken (or .broken-2, -3, ...), never replacing an earlier
// one; when those names are all taken, to a fresh unique name. Returns the new name, or empty
// when it could not be moved.
fs::path set_aside(const fs::path& file) {
    bool taken = false;
    for (int n = 1; n <= 100; ++n) {
        fs::path target = file;
        target += n == 1 ? std::string(".broken") : ".broken-" + std::to_string(n);
        if (rename_no_replace(file, target, taken)) return target;
        // Any failure other than an occupied name ends the search at once instead of repeating it
        // for up to 100 names.
        if (!taken) return {};
    }
    // mkstemp reserves a name nobody else has; the broken file then takes that placeholder's place.
    std::string pattern = file.string() + ".broken-XXXXXX";
    // mkostemp overwrites the six X characters in place, so it needs a writable, NUL-terminated
    // copy of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return {};
    ::close(fd);
    // A plain rename may replace its target here, because the target is the empty placeholder just
    // created.
    if (::rename(file.c_str(), buffer.data()) == 0) return fs::path(buffer.data());
    ::unlink(buffer.data());
    return {};
}

// Checks the document's shape; fills `out` or says what is wrong.
template <typename Map>
std::string parse_document(const json& doc, Map& out) {
    if (!doc.is_object()) return "not a JSON object";
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || *format != kFormat) return "missing \"format\"";
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) return "missing \"version\"";
    if (*version != kVersion) return "unknown version " + version->dump();
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "missing \"values\"";
    for (auto it = values->begin(); it != values->end(); ++it) {
        const json& entry = it.value();
        // Each value is an object with exactly one member whose key names the type, such as
        // {"int": 5}, so an int and a float of equal value stay distinct.
        if (!entry.is_object() || entry.size() != 1) return "bad entry \"" + it.key() + "\"";
        auto kind = entry.begin();
        const json& v = kind.value();
        if (kind.key() == "int") {
            if (!v.is_number_integer()) return "bad int \"" + it.key() + "\"";
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // each is compared in its own type. 2147483648 fails the first test and -2147483649
            // the second; what passes fits the cast below.
            if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max())
                                       : (v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                          v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
                return "int out of range \"" + it.key() + "\"";
            out[it.key()] = static_cast<std::int32_t>(v.get<std::int64_t>());
        } else if (kind.key() == "float") {
            if (!v.is_number()) return "bad float \"" + it.key() + "\"";
            float f = static_cast<float>(v.get<double>());
            // A number such as 1e39 is a valid double but becomes infinite as a float, so it is
            // refused here.
            if (!std::isfinite(f)) return "float out of range \"" + it.key() + "\"";
            out[it.key()] = f;
        } else if (kind.key() == "string") {
            if (!v.is_string()) return "bad string \"" + it.key() + "\"";
            out[it.key()] = v.get<std::string>();
        } else {
            return "unknown kind \"" + kind.key() + "\"";
        }
    }
    return {};
}

}  // namespace

// Decodes each sequence to its code point, because correct byte patterns alone do not prove
// validity. E2 82 AC starts with 2, becomes 0x82, then 0x20AC, and passes. Empty text is valid.
bool is_valid_utf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        int extra;
        std::uint32_t code;
        if (c < 0x80) {
            ++p;
            // C0 and C1 are left out below, since they could only start an overlong form of a
            // character under 0x80.
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, code = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes; with two bytes left and extra == 2 it is cut short,
        // and reading p[2] would pass the end.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 gives 0), values past Unicode's end (F4 90 80 80 gives
        // 0x110000) and surrogates (ED A0 80 gives 0xD800).
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

Preferences::Preferences(fs::path file) : file_(std::move(file)) { load(); }

// A failure here is only logged, so a caller that needs the outcome must call save() itself.
Preferences::~Preferences() {
    if (dirty_ && !file_.empty()) save();
}

fs::path Preferences::file_in(const fs::path& data_folder) { return data_folder / "preferences.json"; }

void Preferences::load() {
    values_.clear();
    dirty_ = false;
    keep_file_ = false;
    // Leftovers of a save that was killed before its rename.
    remove_leftover_temporaries(file_.parent_path().empty() ? fs::path(".") : file_.parent_path(),
                                file_.filename().string());
    std::string text, read_error;
    if (!read_file(file_, text, read_error)) return;  // first run

    std::string problem = read_error;
    // Filled apart from values_ and moved in only when the whole document is good, so a
    // half-parsed file leaves no values behind.
    std::map<std::string, Value, std::less<>> loaded;
    if (problem.empty()) {
        if (text.empty()) {
            problem = "empty file";
        } else if (std::size_t nul = text.find('\0'); nul != std::string::npos) {
            // Checked before parsing because the JSON parser can take a NUL as the end of its
            // input and ignore what follows.
            problem = "a NUL byte at byte " + std::to_string(nul);
        } else {
            json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
            problem = doc.is_discarded() ? "not valid JSON (truncated or garbled)" : parse_document(doc, loaded);
        }
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    set_aside_ = set_aside(file_);
    // An empty path means that the broken file still sits at file_, so save() must refuse to
    // replace it.
    keep_file_ = set_aside_.empty();
    if (keep_file_)
        log::warning("Preferences: ", file_.string(), " is unreadable (", problem,
                     ") and could not be set aside; starting with defaults, and it is not overwritten");
    else
        log::warning("Preferences: ", file_.string(), " is unreadable (", problem, "); set aside as ",
                     set_aside_.string(), "; starting with defaults");
}

// A key stored with another type gives the fallback too; nothing is converted between int, float
// and string.
std::int32_t Preferences::get_int(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

// Keys are checked because the JSON encoder throws on invalid UTF-8, and one bad key would make
// every later save fail.
bool Preferences::set(std::string_view key, Value value) {
    if (!is_valid_utf8(key)) {
        log::warning("Preferences: key is not valid UTF-8; not stored");
        return false;
    }
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else if (it->second != value) it->second = std::move(value);
    else return true;
    dirty_ = true;
    return true;
}

bool Preferences::set_int(std::string_view key, std::int32_t value) { return set(key, value); }

bool Preferences::set_float(std::string_view key, float value) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(value)) {
        log::warning("Preferences: \"", key, "\": ", value, " is not a finite number; not stored");
        return false;
    }
    return set(key, value);
}

bool Preferences::set_string(std::string_view key, std::string_view value) {
    if (!is_valid_utf8(value)) {
        log::warning("Preferences: value of \"", key, "\" is not valid UTF-8; not stored");
        return false;
    }
    return set(key, std::string(value));
}

bool Preferences::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::delete_key(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::delete_all() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Preferences::save() {
    if (file_.empty()) {
        log::warning("Preferences: no file to save to");
        return false;
    }
    if (keep_file_) {
        log::warning("Preferences: not saved: ", file_.string(), " is an unreadable file that could not be set aside");
        return false;
    }
    std::string text;
    try {
        json values = json::object();
        for (const auto& [key, value] : values_) {
            // These one-member objects are the form parse_document() expects. A float widens to
            // double exactly, so reading it back and narrowing gives the same float.
            if (const auto* i = std::get_if<std::int32_t>(&value)) values[key] = {{"int", *i}};
            else if (const auto* f = std::get_if<float>(&value)) values[key] = {{"float", *f}};
            else values[key] = {{"string", std::get<std::string>(value)}};
        }
        json doc = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(values)}};
        text = doc.dump(2) + "\n";
    } catch (const std::exception& e) {
        log::warning("Preferences: cannot encode: ", e.what());
        return false;
    }
    std::error_code ec;
    if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), ec);
    FileWriteResult written = write_file_atomically(
        file_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 0600);
    if (!written) {
        log::warning("Preferences: cannot save ", file_.string(), ": ", written.reason);
        return false;
    }
    // Cleared only after a successful write, so after a failure the changes stay pending and the
    // destructor tries again.
    dirty_ = false;
    return true;
}

}  // namespace engine
