#pragma once
// The bridge between the app and the host it runs in (on a device: the publisher's activity
// and host-side classes such as a gallery class; on the desktop: stand-ins; in tests: fakes).
//
// App -> host: a call names a class and a method and passes zero or more strings. Methods are
// registered per class name by whoever plays the host. An unknown class or method, or a method
// that throws, is dropped with a warning; no exception ever reaches the caller. The host
// activity is the class named by set_activity_class(); call_activity() goes there.
//
// Host -> app: post_message() queues (object name, method name, one string); the frame loop
// takes the queue between frames and delivers each message to the named scene object's
// described method.
//
//   bridge.add_method("com.example.Host", "ShowYS", [](const HostArgs&) { return HostValue{}; });
//   bridge.set_activity_class("com.example.Host");
//   bridge.call_activity("ShowYS");

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using HostArgs = std::vector<std::string>;
// What a host method answers: nothing, a boolean, an integer or a string.
using HostValue = std::variant<std::monostate, bool, std::int64_t, std::string>;
using HostMethod = std::function<HostValue(const HostArgs&)>;

enum class HostCallError {
    None,
    NoActivity,     // call_activity() with no activity class set
    UnknownClass,
    UnknownMethod,
    Failed,         // the method threw
};

struct HostCallResult {
    HostCallError error = HostCallError::None;
    HostValue value;
    std::string reason;
    explicit operator bool() const { return error == HostCallError::None; }
    // The answer as a boolean; `fallback` when the call failed or answered something else.
    bool as_bool(bool fallback = false) const {
        const bool* b = std::get_if<bool>(&value);
        return error == HostCallError::None && b ? *b : fallback;
    }
};

struct HostMessage {
    std::string object_name;
    std::string method;
    std::string value;
    bool operator==(const HostMessage&) const = default;
};

// Whether a failed call logs its warning. The publisher's activity is called fire-and-forget
// and may lack any method, so those calls fail quietly.
enum class HostFailures { Warn, Quiet };

class HostBridge {
public:
    // Registers (or replaces) one method of a host class.
    void add_method(std::string class_name, std::string method, HostMethod function);
    // Forgets a class and all its methods.
    void remove_class(std::string_view class_name);
    bool has_class(std::string_view class_name) const;

    // Which registered class plays the host activity; empty for none.
    void set_activity_class(std::string class_name);
    std::string activity_class() const;

    // Calls class_name.method(args). Never throws; failures are returned, and logged unless
    // `failures` is Quiet.
    HostCallResult call(std::string_view class_name, std::string_view method, const HostArgs& args = {},
                        HostFailures failures = HostFailures::Warn);
    // Calls a method of the host activity.
    HostCallResult call_activity(std::string_view method, const HostArgs& args = {},
                                 HostFailures failures = HostFailures::Warn);

    // Queues a message from the host. Safe from any thread. Beyond kMaxPendingMessages queued
    // messages, new ones are dropped with a warning (a runaway host cannot exhaust memory).
    void post_message(std::string object_name, std::string method, std::string value);
    // Takes every queued message, oldest first. Main thread, between frames.
    std::vector<HostMessage> take_messages();

    static constexpr std::size_t kMaxPendingMessages = 1024;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, HostMethod, std::less<>>, std::less<>> classes_;
    std::string activity_class_;
    std::mutex messages_mutex_;
    std::vector<HostMessage> messages_;
};

}  // namespace engine
