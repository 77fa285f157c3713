/*
 * Applies a component's enabled state, calls its described methods by name, and forwards delayed
 * calls, routines and destruction to the world. The world is reached through the owning object, so
 * these forwards test object_ first: on an unattached component they do nothing, or return false
 * or 0.
 */
#include "engine/core/component.h"

#include "engine/core/class_info.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

World& Component::world() const { return object_->world(); }

const std::string& Component::class_name() const { return class_info_->name(); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Unattached, the component only records the flag.
    if (object_) {
        world().note_change();
        world().refresh(*this);
    }
}

bool Component::active_and_enabled() const {
    // object_ is tested before it is dereferenced. A pending destroy of the component or its
    // object counts as inactive at once, though both last until the frame ends.
    return enabled_ && !pending_destroy_ && object_ && !object_->pending_destroy() && object_->active_in_hierarchy();
}

void Component::destroy() {
    if (object_) world().destroy(*this);
}

bool Component::call(std::string_view method, const MethodArg& arg) {
    const MethodInfo* m = class_info_ ? class_info_->method(method) : nullptr;
    if (!m) {
        log::warning(class_name(), ": no method \"", method, "\" can be called by name");
        return false;
    }
    // Kinds must match exactly, with no conversion: a method taking a float refuses an integer
    // argument.
    if (m->arg != arg.kind()) {
        log::warning(class_name(), ".", method, " takes ", arg_kind_name(m->arg), ", was given ",
                     arg_kind_name(arg.kind()), "; not called");
        return false;
    }
    try {
        m->call(*this, arg);
    } catch (const std::exception& e) {
        log::error(class_name(), ".", method, " threw: ", e.what());
    } catch (...) {
        log::error(class_name(), ".", method, " threw");
    }
    // True means the method was called, even if it threw; the exception goes no further than the
    // log.
    return true;
}

bool Component::invoke(std::string_view method, float seconds) {
    if (!object_) return false;
    return world().schedule_call(*this, method, seconds);
}

void Component::cancel_invoke(std::string_view method) {
    if (object_) world().cancel_calls(*this, method);
}

bool Component::is_invoking(std::string_view method) const { return object_ && world().has_calls(*this, method); }

RoutineId Component::start_routine(Routine routine) {
    if (!object_) return 0;
    return world().start_routine(*this, std::move(routine));
}

void Component::stop_routine(RoutineId id) {
    if (object_) world().stop_routine(*this, id);
}

void Component::stop_all_routines() {
    if (object_) world().stop_routines(*this);
}

}  // namespace engine
