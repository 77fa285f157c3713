/*
 * Finds a component by class name and calls one of its methods by name, so callers need neither
 * class's header. Objects are searched in world order and the search ends at the first match.
 */
#include "app/service_calls.h"

#include "engine/core/world.h"

namespace chromble {

namespace {
void call_first(engine::World& world, std::string_view class_name, std::string_view method) {
    for (const auto& o : world.objects()) {
        // Passes over objects on their way out, such as a duplicate SoundManager's.
        if (o->pending_destroy()) continue;
        for (const auto& c : o->components())
            if (!c->pending_destroy() && c->class_name() == class_name) {
                c->call(method);
                return;
            }
    }
}
}  // namespace

void CallSoundManager(engine::World& world, std::string_view method) { call_first(world, "SoundManager", method); }
void CallADManager(engine::World& world, std::string_view method) { call_first(world, "ADManager", method); }

}  // namespace chromble
