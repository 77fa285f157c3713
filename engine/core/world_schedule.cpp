// Delayed calls of described methods and resumable routines, both on scaled time and both
// owned by the component that started them.
#include <algorithm>
#include <limits>

#include "engine/core/class_info.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Waits are given in float seconds (0.1f is a little over 0.1) and the clock is a sum of frame
// deltas: a due time within a microsecond of the clock counts as reached.
constexpr double time_tolerance = 1e-6;
}  // namespace

bool World::schedule_call(Component& c, std::string_view method, float seconds) {
    const MethodInfo* m = c.class_info().method(method);
    if (!m) {
        log::warning(c.class_name(), ": no method \"", method, "\" can be called by name; delayed call dropped");
        return false;
    }
    if (m->arg != ArgKind::none) {
        log::warning(c.class_name(), ".", method, " takes ", arg_kind_name(m->arg), "; a delayed call passes none, dropped");
        return false;
    }
    if (mode_ == Mode::storage || c.pending_destroy_ || c.destroying_) return false;
    double wait = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    delayed_calls_.push_back({Ref<Component>(&c), m, clock_.time() + wait, next_call_order_++});
    return true;
}

void World::cancel_calls(Component& c, std::string_view method) {
    for (std::vector<DelayedCall>* list : {&delayed_calls_, &due_calls_})
        for (DelayedCall& d : *list)
            if (d.owner.get() == &c && (method.empty() || d.method->name == method)) d.cancelled = true;
}

bool World::has_calls(const Component& c, std::string_view method) const {
    auto waiting = [&](const DelayedCall& d) {
        return !d.cancelled && d.owner.get() == &c && (method.empty() || d.method->name == method);
    };
    return std::any_of(delayed_calls_.begin(), delayed_calls_.end(), waiting) ||
           std::any_of(due_calls_.begin(), due_calls_.end(), waiting);
}

void World::run_delayed_calls() {
    // Only calls already due run; one made now for "0 seconds" waits for the next frame.
    const double now = clock_.time() + time_tolerance;
    due_calls_.clear();
    for (DelayedCall& d : delayed_calls_)
        if (!d.cancelled && d.due <= now) {
            due_calls_.push_back(d);
            d.cancelled = true;
        }
    delayed_calls_.erase(std::remove_if(delayed_calls_.begin(), delayed_calls_.end(),
                                        [](const DelayedCall& d) { return d.cancelled; }),
                         delayed_calls_.end());
    std::sort(due_calls_.begin(), due_calls_.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Index loop: an earlier call may cancel a later one of this pass.
    for (std::size_t i = 0; i < due_calls_.size(); ++i) {
        if (due_calls_[i].cancelled) continue;
        due_calls_[i].cancelled = true;
        Component* c = due_calls_[i].owner.get();
        if (!c || c->pending_destroy_ || c->destroying_) continue;
        std::string name = due_calls_[i].method->name;
        changed_ = true;  // a timer that fires is activity
        c->call(name);
    }
    due_calls_.clear();
}

RoutineId World::start_routine(Component& c, Routine routine) {
    if (!routine.valid()) return 0;
    if (mode_ == Mode::storage || c.pending_destroy_ || c.destroying_ || !c.object().active_in_hierarchy() ||
        c.object().pending_destroy()) {
        log::warning(c.class_name(), " on \"", c.object().name(), "\": routine not started, the object is not active");
        return 0;
    }
    auto entry = std::make_unique<RunningRoutine>();
    entry->owner = Ref<Component>(&c);
    entry->handle = routine.release();
    entry->id = next_routine_id_++;
    entry->handle.promise().world = this;
    RunningRoutine* r = entry.get();
    routines_.push_back(std::move(entry));
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done()) r->finished = true;
    return r->finished ? 0 : r->id;
}

void World::stop_routine(Component& c, RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id && r->owner.get() == &c) r->finished = true;
}

void World::stop_routines(Component& c) {
    for (auto& r : routines_)
        if (r->owner.get() == &c) r->finished = true;
}

void World::resume_routines() {
    const double now = clock_.time() + time_tolerance;
    const std::int64_t frame = clock_.frame_count();
    // Index loop: routines started while others resume are appended and wait for next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningRoutine* r = routines_[i].get();
        if (r->finished) continue;
        Component* c = r->owner.get();
        if (!c || c->pending_destroy_ || c->destroying_) {
            r->finished = true;
            continue;
        }
        const Routine::promise_type& p = r->handle.promise();
        if (p.wake_frame > frame || p.wake_time > now) continue;
        changed_ = true;  // a routine that runs is activity (tweens and waits alike)
        r->running = true;
        r->handle.resume();
        r->running = false;
        if (r->handle.done()) r->finished = true;
    }
    sweep_routines();
}

double World::seconds_until_due() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    const double now = clock_.time() + time_tolerance;
    const double scale = clock_.time_scale();
    auto real_seconds_until = [&](double due) {
        if (due <= now) return 0.0;  // waits for a frame, not for time
        return scale > 0.0 ? (due - clock_.time()) / scale : never;
    };
    double soonest = never;
    for (const DelayedCall& d : delayed_calls_)
        if (!d.cancelled) soonest = std::min(soonest, real_seconds_until(d.due));
    for (const auto& r : routines_)
        if (!r->finished && r->handle && !r->handle.done())
            soonest = std::min(soonest, real_seconds_until(r->handle.promise().wake_time));
    return soonest;
}

void World::sweep_routines() {
    // A routine that is running cannot be destroyed under itself; it goes once it suspends.
    for (auto& r : routines_)
        if (r->finished && !r->running && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RunningRoutine>& r) { return !r->handle; }),
                    routines_.end());
}

void World::cancel_schedule(Component& c) {
    cancel_calls(c, {});
    stop_routines(c);
    sweep_routines();
}

}  // namespace engine
