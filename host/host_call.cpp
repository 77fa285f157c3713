/*
 * Forwards calls by name to the bridge of the running world, with both overloads meeting in one
 * helper.
 */
#include "host/host_call.h"

#include "engine/core/world.h"
#include "engine/io/host_bridge.h"

namespace chromble {

namespace {
void call(std::string_view method, const engine::HostArgs& args) {
    engine::World* world = engine::World::current();
    // Looked up afresh on each call, so no bridge pointer outlives a change of world.
    engine::HostBridge* bridge = world ? world->service<engine::HostBridge>() : nullptr;
    if (bridge) bridge->call_activity(method, args, engine::HostFailures::Quiet);
}
}  // namespace

void HostCall(std::string_view method) { call(method, {}); }

void HostCall(std::string_view method, const std::string& a, const std::string& b, const std::string& c) {
    call(method, {a, b, c});
}

}  // namespace chromble
