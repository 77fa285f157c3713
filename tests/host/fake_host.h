#pragma once
// A host activity that writes down every call it gets (and logs "host: <method>" so that tests
// can see what the app logged before and after it).

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/host_bridge.h"

namespace chromble::test {

struct FakeHost {
    static constexpr const char* name = "com.fernhollow.HostActivity";
    struct Call {
        std::string method;
        engine::HostArgs args;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

    void install(engine::HostBridge& bridge, const std::vector<std::string>& methods) {
        for (const std::string& m : methods)
            bridge.add_method(name, m, [this, m](const engine::HostArgs& args) {
                calls.push_back({m, args});
                engine::log::info("host: ", m);
                return engine::HostValue{};
            });
        bridge.set_activity_class(name);
    }
};

}  // namespace chromble::test
