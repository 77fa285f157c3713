#pragma once
// The app's log: info, warning and error lines on standard error, prefixed with the level.
// Debug lines (what a stand-in for an outside party was asked, say) reach standard error only
// while set_debug_output(true) or CHROMBLE_DEBUG=1 in the environment; a capture always sees them.
// Tests install a capture sink to read what was logged.
//
//   engine::log::warning("PNG: bad CRC in ", path);
//
// Arguments are streamed with operator<<, so numbers and strings mix freely.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

std::string_view level_name(Level level);

// Whether debug lines go to standard error; starts from CHROMBLE_DEBUG=1.
void set_debug_output(bool on);
bool debug_output();

// Writes one line. Thread-safe; the sink, if any, sees the line instead of standard error
// unless it asks for the echo.
void write(Level level, std::string_view message);

template <typename... Args>
std::string concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

template <typename... Args> void debug(const Args&... args) { write(Level::Debug, concat(args...)); }
template <typename... Args> void info(const Args&... args) { write(Level::Info, concat(args...)); }
template <typename... Args> void warning(const Args&... args) { write(Level::Warning, concat(args...)); }
template <typename... Args> void error(const Args&... args) { write(Level::Error, concat(args...)); }

struct Entry {
    Level level;
    std::string message;
    bool operator==(const Entry&) const = default;
};

// While alive, every line is recorded into entries() (and still echoed to standard error
// when echo is true). Captures nest: the innermost one records.
class Capture {
public:
    explicit Capture(bool echo = false);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // Messages of one level, in order.
    std::vector<std::string> messages(Level level) const;
    bool contains(Level level, std::string_view message) const;
    void clear() { entries_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Entry> entries_;
    bool echo_;
    Capture* outer_;
};

}  // namespace engine::log
