// Host messages: lines "object<TAB>method<TAB>text" go through the host bridge's queue to the
// named objects, as the runner delivers them between frames. A message reaches a described
// one-text method of an active object or nothing; handlers that destroy or make objects keep
// the world sound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/host_bridge.h"

namespace {

// Both counters run on across inputs and are never reset, so the checks compare described_calls
// with a value taken just before each send, while hidden_calls has to stay at 0.
int described_calls = 0;
int hidden_calls = 0;

class Listener : public engine::Component {
public:
    static constexpr const char* class_name = "Listener";
    static void describe(engine::ClassBuilder<Listener>& c) {
        c.method("Echo", &Listener::Echo)
            .method("Spawn", &Listener::Spawn)
            .method("Vanish", &Listener::Vanish)
            .method("Hide", &Listener::Hide)
            .method("Ping", &Listener::Ping)
            .method("Count", &Listener::Count);
    }
    void Echo(const std::string&) { ++described_calls; }
    // The new object becomes a child with a Listener of its own, so later messages can address it
    // by name. The count goes up before the limit of 64 objects is tested, so a refused spawn
    // still counts as a handler that ran.
    void Spawn(const std::string& name) {
        ++described_calls;
        if (world().objects().size() < 64) world().create_object(name, &object()).add_component<Listener>();
    }
    void Vanish(const std::string&) {
        ++described_calls;
        object().destroy();
    }
    void Hide(const std::string&) {
        ++described_calls;
        object().set_active(!object().active_self());
    }
    // Described, but without a text parameter, as is Count: takes_text leaves both out, so a
    // message naming either must come back undelivered.
    void Ping() { ++described_calls; }
    void Count(int) { ++described_calls; }
    void Secret(const std::string&) { ++hidden_calls; }  // not described: never reachable
};

// Has to match the one-text methods that describe registers; a handler added there but not here
// would abort on its first delivered message.
bool takes_text(std::string_view method) {
    return method == "Echo" || method == "Spawn" || method == "Vanish" || method == "Hide";
}

// Empty parts are kept: "a,,b" split at a comma gives "a", "" and "b", and empty input gives one
// empty part. The views point into the caller's bytes, which must outlive them.
std::vector<std::string_view> split(std::string_view s, char at) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t end = s.find(at, start);
        parts.push_back(s.substr(start, end == s.npos ? s.npos : end - start));
        if (end == s.npos) return parts;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::log::Capture quiet;
    engine::World world;
    engine::Object& root = world.create_object("Root");
    root.add_component<Listener>();
    world.create_object("Child", &root).add_component<Listener>();
    world.create_object("Bridge").add_component<Listener>();
    // Has no Listener, so a message counted as delivered here would find no handler run and abort.
    world.create_object("Silent");

    engine::HostBridge bridge;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view line : split(text, '\n')) {
        std::vector<std::string_view> f = split(line, '\t');
        // A line without a tab is skipped; a missing third field becomes empty text, and fields
        // after the third are ignored.
        if (f.size() < 2) continue;
        bridge.post_message(std::string(f[0]), std::string(f[1]), f.size() > 2 ? std::string(f[2]) : std::string());
    }
    // Delivered a few at a time, with frames between, as a host's messages arrive.
    std::vector<engine::HostMessage> messages = bridge.take_messages();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const engine::HostMessage& m = messages[i];
        const int before = described_calls;
        // Looked up before the send because a handler may destroy the object; afterwards the
        // pointer is only tested for null, never followed.
        engine::Object* target = world.find_object(m.object_name);
        const bool delivered = world.send_message(m.object_name, m.method, m.value);
        // Delivery must mean that the name was found, the method takes text and a handler really
        // ran; the next check is the converse, that a refusal ran nothing.
        if (delivered && (!target || !takes_text(m.method) || described_calls == before)) std::abort();
        if (!delivered && described_calls != before) std::abort();
        if (hidden_calls != 0) std::abort();
        // Steps after the messages at index 3, 7, 11 and so on; with six messages, the last two
        // get their frame from the step after the loop.
        if (i % 4 == 3) world.step(1.0 / 60);
    }
    world.step(1.0 / 60);
    return 0;
}
