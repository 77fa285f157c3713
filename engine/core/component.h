#pragma once
// The base of everything attached to a scene object.
//
// A component class derives from Component, has a `class_name` and one static `describe`
// (see class_info.h), is default-constructible, and overrides the lifecycle hooks it needs.
// Do set-up in on_create, not in the constructor: the constructor runs before the component
// is attached, so object() and world() are not available there.
//
// Lifecycle, for a component on an object in a running world:
//   on_create      once, when its object is first active in the hierarchy (at once for an
//                  active object; for an inactive one — e.g. an inactive copy of a template —
//                  only when it is activated). During a scene load or a copy, every object of
//                  the file or copy exists (and can be looked up) before the first on_create.
//                  Runs even when the component is disabled.
//   on_enable      after on_create, and on every change to "active in hierarchy and enabled".
//   on_first_frame once, in the frame section, before its first on_frame; every on_create
//                  of the same scene load has run by then.
//   on_frame       every frame while active and enabled.
//   on_fixed_step  every fixed step (scaled time, default 0.02 s) while active and enabled;
//                  none while the time scale is 0.
//   on_disable     when it stops being active and enabled, and before on_destroy.
//   on_destroy     at the end of the frame in which it or its object was destroyed; only for
//                  components whose on_create ran. Other components of a destroyed hierarchy
//                  still exist during it. Its delayed calls and routines are cancelled.
// Hooks run on the main thread. An exception escaping a hook is logged and swallowed.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/method_arg.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class ClassInfo;
class Object;
class World;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    World& world() const;
    const ClassInfo& class_info() const { return *class_info_; }
    const std::string& class_name() const;

    // A disabled component gets no on_frame / on_fixed_step calls; set_enabled runs
    // on_enable / on_disable when the effective state changes.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled and its object active in the hierarchy (and not being destroyed).
    bool active_and_enabled() const;
    // destroy() was asked for; the component goes at the end of the frame.
    bool pending_destroy() const { return pending_destroy_; }
    // Destroys this component (not its object) at the end of the frame.
    void destroy();

    // Calls a described method by name. arg must match the method's argument kind.
    // Returns false and logs a warning when the method is not described or the argument does
    // not fit; nothing is called then.
    bool call(std::string_view method, const MethodArg& arg = {});

    // Calls the described no-argument `method` after `seconds` of scaled time (at the earliest
    // in the next frame's delayed-call section). Returns false and logs a warning when the
    // method is not described or takes an argument. Cancelled when this component is
    // destroyed; keeps its time while the object is inactive.
    bool invoke(std::string_view method, float seconds);
    // Cancels the pending delayed calls of `method` (all of them when empty).
    void cancel_invoke(std::string_view method = {});
    bool is_invoking(std::string_view method = {}) const;

    // Starts a routine (see routine.h): runs it up to its first wait now. Returns its id, or 0
    // (with a warning) when the object is not active in the hierarchy, the routine is empty or
    // it already finished.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

protected:
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_first_frame() {}
    // The do-nothing hooks say so when first called, and the world stops calling them: a
    // frame visits only the components that have per-frame work. Overrides do not call them.
    virtual void on_frame() { no_frame_hook_ = true; }
    virtual void on_fixed_step() { no_fixed_hook_ = true; }
    virtual void on_disable() {}
    virtual void on_destroy() {}

private:
    friend class World;
    friend class Object;

    Object* object_ = nullptr;
    const ClassInfo* class_info_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;          // on_create ran
    bool on_ = false;               // on_enable delivered, on_disable not yet
    bool started_ = false;          // on_first_frame ran
    bool pending_destroy_ = false;  // destroy() asked for
    bool destroying_ = false;       // in its final hooks
    bool no_frame_hook_ = false;    // its on_frame is the empty one
    bool no_fixed_hook_ = false;    // its on_fixed_step is the empty one
};

}  // namespace engine
