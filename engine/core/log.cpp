/*
 * Sends each log line to the innermost live capture, to standard error, or to both. write holds
 * one mutex throughout, and creating or ending a capture takes the same mutex, so the sink cannot
 * change in the middle of a line. Captures form a stack linked through outer_, so they must end in
 * the reverse order of their creation.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::log {

namespace {
std::mutex& log_mutex() {
    static std::mutex m;
    return m;
}
Capture*& current_capture() {
    static Capture* c = nullptr;
    return c;
}
// The environment is read once, at the first use of the flag; after that only set_debug_output
// changes it.
std::atomic<bool>& debug_flag() {
    static std::atomic<bool> on{[] {
        const char* v = std::getenv("CHROMBLE_DEBUG");
        return v && std::strcmp(v, "1") == 0;
    }()};
    return on;
}
}  // namespace

void set_debug_output(bool on) { debug_flag().store(on); }
bool debug_output() { return debug_flag().load(); }

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

void write(Level level, std::string_view message) {
    std::lock_guard lock(log_mutex());
    Capture* capture = current_capture();
    if (capture) capture->entries_.push_back({level, std::string(message)});
    // A capture without echo silences standard error. Debug lines need the flag as well, but by
    // now the capture has already recorded them.
    if ((!capture || capture->echo_) && (level != Level::Debug || debug_output())) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level_name(level).size()),
                     level_name(level).data(), static_cast<int>(message.size()), message.data());
    }
}

Capture::Capture(bool echo) : echo_(echo) {
    std::lock_guard lock(log_mutex());
    outer_ = current_capture();
    current_capture() = this;
}

Capture::~Capture() {
    std::lock_guard lock(log_mutex());
    current_capture() = outer_;
}

std::vector<std::string> Capture::messages(Level level) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool Capture::contains(Level level, std::string_view message) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.level == level && e.message == message; });
}

}  // namespace engine::log
