#pragma once
// The key-value preference store: integers, floats and strings by key, kept in one file in
// the app's data folder ("preferences.json").
//
// Setting a value changes memory only; save() writes the file, and so does the destructor
// when something is still unsaved (the app's exit). Every save is atomic (new file,
// flush, rename, flush the folder), so a crash at any moment leaves the old or the new content.
// A file that cannot be understood at start-up (empty, truncated, garbled) is renamed aside
// with a ".broken" suffix, a warning is logged and the store starts empty. Such a file is never
// overwritten: when it cannot be moved aside, save() refuses.
//
// A key holds one value of one kind; setting it with another kind replaces it, and reading it
// as a kind it does not hold gives the fallback. Keys and strings are any valid UTF-8.
// Not thread-safe: use it from the main thread.
//
//   engine::Preferences prefs(engine::Preferences::file_in(data_folder));
//   int n = prefs.get_int("screenShotNumber", 0);
//   prefs.set_int("screenShotNumber", n + 1);
//   prefs.save();

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    // A store with no file: save() fails. For tests and tools.
    Preferences() = default;
    // Opens `file` (which need not exist yet). Stale temporary files of an interrupted save
    // beside it are removed (not those of a save in progress in another instance); a broken
    // file is set aside as described above.
    explicit Preferences(std::filesystem::path file);
    // Saves what is still unsaved.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // <data_folder>/preferences.json
    static std::filesystem::path file_in(const std::filesystem::path& data_folder);

    std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;

    // Each returns false, logs a warning and changes nothing when the key or the string is not
    // valid UTF-8, or the float is not finite (the file could not hold it faithfully).
    bool set_int(std::string_view key, std::int32_t value);
    bool set_float(std::string_view key, float value);
    bool set_string(std::string_view key, std::string_view value);

    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    void delete_all();

    // Writes every value to the file, creating the data folder if needed. Returns false (and
    // logs a warning) when it could not; the file then keeps its previous content.
    bool save();
    // True when values changed since the last load or successful save.
    bool dirty() const { return dirty_; }

    const std::filesystem::path& file() const { return file_; }
    // Where the last broken file was set aside; empty when none was.
    const std::filesystem::path& set_aside_file() const { return set_aside_; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void load();
    bool set(std::string_view key, Value value);

    std::filesystem::path file_;
    std::filesystem::path set_aside_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool keep_file_ = false;  // an unreadable file that could not be set aside
};

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view text);

}  // namespace engine
