#pragma once
// The World owns every scene object and runs the frame loop.
//
//   engine::World world;
//   world.set_service<engine::AssetResolver>(&loader);
//   world.add_frame_hooks(&platform);
//   world.load_scene(0);
//   while (running) world.step(seconds_since_last_frame);
//
// One step is one frame, in this order (world.cpp reads top to bottom):
//   1. the clocks advance; FrameHooks::begin_frame (input, host messages)
//   2. fixed steps on scaled time (none while the time scale is 0)
//   3. per-frame calls: on_first_frame for components that have not had it, then on_frame
//   4. delayed calls and routines whose time has come (scaled time)
//   5. end of frame: deferred destruction, the requested scene load, FrameHooks::render,
//      FrameHooks::end_frame (screen capture, present)
//
// Change tracking: a frame in which nothing can have changed on screen is neither drawn nor
// presented, and a window then sleeps until the next event or due timer (see "Change
// tracking" below and README.md).
//
// A World made with Mode::storage holds the objects of a template: nothing in it runs (no
// hooks, no frames); it is only copied from.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_id.h"

namespace engine {

class Template;
struct MethodInfo;

class World {
public:
    enum class Mode { live, storage };

    explicit World(Mode mode = Mode::live);
    // Destroys every object (on_disable / on_destroy run for a live world).
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The live world made most recently and still alive (static accessors such as
    // Singleton::Instance use it); null when there is none.
    static World* current();

    bool is_storage() const { return mode_ == Mode::storage; }

    // ---- Frames -------------------------------------------------------------------------
    // Runs one frame; unscaled_dt is the real time since the previous frame, in seconds.
    // Refused (logged) for a storage world or when called from inside a step.
    void step(double unscaled_dt);
    Clock& time() { return clock_; }
    const Clock& time() const { return clock_; }
    // Hooks are not owned; remove them before they die. Each section calls them in
    // registration order, except that hooks added with `first` go before all the others (a
    // pass that must finish before the platform's render, such as a UI layout).
    void add_frame_hooks(FrameHooks* hooks, bool first = false);
    void remove_frame_hooks(FrameHooks* hooks);

    // ---- Change tracking ----------------------------------------------------------------
    // The engine notes by itself what can change the screen: here, transforms, layers, active
    // flags, parents, component enables, object creation and destruction and scene loads;
    // in the SceneRenderer, every renderer, material, mesh, texture (on apply) and camera
    // value, by comparing what it would draw with what it drew. Input, host messages and
    // delayed calls or routines that run count as activity too.
    //
    // Anything else that changes the screen calls mark_changed(): the frame counts as changed
    // and the next render redraws the whole screen.
    void mark_changed();
    // The coming frame runs even if nothing visible changes (a component that polls something
    // outside the engine, or counts time while a button is held). Costs one frame per call.
    void request_frame() { changed_ = true; }
    // Rises with every change the engine notes and every mark_changed(): a component whose work
    // depends only on the scene's layout may skip it while this stays the same.
    std::uint64_t scene_revision() const { return scene_revision_; }
    // Rises with every component added or gone and every object switched on or off, moved to
    // another parent or destroyed: what a search of a hierarchy finds can change only then.
    std::uint64_t hierarchy_revision() const { return lookables_changed_; }
    // For the renderer: true once after mark_changed() was called (the flag is cleared).
    bool take_full_redraw();
    // For the platform, after a step: true when that frame noted no change and no activity,
    // so nothing needs to run before the next event or seconds_until_due().
    bool frame_was_still() const { return still_; }
    // Real seconds until the next delayed call or routine is due: 0 when one is due on the
    // next frame; infinity when none waits, or only timed ones while the time scale is 0.
    double seconds_until_due() const;
    // Real seconds that passed without frames while the screen was still: both clocks move on
    // as if frames that did nothing had run, so timers keep their real-time length. No fixed
    // steps are owed for them.
    void pass_idle_time(double seconds) { clock_.pass_idle_time(seconds); }

    // ---- Services -----------------------------------------------------------------------
    // One pointer per type (input state, asset resolver, physics...); not owned.
    template <typename T> void set_service(T* service) {
        for (auto& [type, p] : services_)
            if (*type == typeid(T)) {
                p = service;
                return;
            }
        services_.push_back({&typeid(T), service});
    }
    // Null when none was set. Components ask many times a frame: a few pointer compares,
    // no hashing of type names.
    template <typename T> T* service() const {
        for (const auto& [type, p] : services_)
            if (type == &typeid(T)) return static_cast<T*>(p);
        for (const auto& [type, p] : services_)  // the same type as another library names it
            if (*type == typeid(T)) return static_cast<T*>(p);
        return nullptr;
    }

    // ---- Objects ------------------------------------------------------------------------
    // A new, active, empty object at the root or under `parent` (which must be in this world;
    // otherwise the object goes to the root and an error is logged).
    Object& create_object(std::string name, Object* parent = nullptr);
    // Deferred to the end of the frame (children too).
    void destroy(Object& object);
    void destroy(Component& component);

    // Copies `original` (from any world, e.g. a template's storage) with its children,
    // components and described fields, under `parent` (null: at the root), keeping its local
    // position and scale. References that point inside the copied hierarchy are redirected to
    // the copy; others are kept. The copies' on_create / on_enable run before this returns
    // (for those active in the hierarchy). Returns the copy, or null (logged) when parent is
    // not in this world.
    Object* instantiate(const Object& original, Object* parent = nullptr);
    // Copies every root object of `source` as one hierarchy set (references between them
    // are redirected too). Returns the first root's copy, or null when the template is empty.
    Object* instantiate(const Template& source, Object* parent = nullptr);
    std::vector<Object*> instantiate_all(const Template& source, Object* parent = nullptr);

    // Every object, in creation order (the engine's search order).
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

    // ---- Scenes -------------------------------------------------------------------------
    // Asks for scene `number` ("scenes/<number>" through the AssetResolver service). At the
    // end of this frame the file is read; if it reads, every object not kept across loads is
    // destroyed and the file's objects are created. A file that does not read leaves the
    // current scene as it is (logged). The last request in a frame wins.
    void load_scene(int number);
    // Asks for the scene file "scenes/<name>" (a number or any file name of scenes/, e.g.
    // "ui-gallery"), as load_scene(int) otherwise. A name that is a number is that scene.
    void load_scene(std::string_view name);
    // The scene loaded last, -1 before any and for a scene loaded by a name that is no number.
    int scene() const { return scene_; }
    // The name of the scene loaded last ("1", "ui-gallery"); empty before any.
    const std::string& scene_name() const { return scene_name_; }
    bool scene_load_pending() const { return !requested_scene_.empty(); }

    // ---- Lookups: objects active in the hierarchy and not being destroyed ---------------
    template <typename T> T* find_first() const {
        const Members& m = lookable_members_of<T>();
        return m.lookable.empty() ? nullptr : static_cast<T*>(m.list[m.lookable.front()].as_type);
    }
    template <typename T> std::vector<T*> find_all() const {
        std::vector<T*> out;
        for_each<T>([&out](T& t) { out.push_back(&t); });
        return out;
    }
    // Calls visit(T&) for each component find_all would list, in the same order, without
    // building the list: for per-frame paths such as ray casts. visit must not create or
    // destroy objects.
    template <typename T, typename Visit> void for_each(Visit&& visit) const {
        const Members& m = lookable_members_of<T>();
        const std::uint64_t at = lookables_changed_;
        std::size_t next = 0;  // in m.list, after the last one visited
        for (std::size_t k = 0; k < m.lookable.size() && lookables_changed_ == at; ++k) {
            next = m.lookable[k] + 1;
            visit(*static_cast<T*>(m.list[m.lookable[k]].as_type));
        }
        // A visit switched something on or off: the rest is looked at one by one.
        for (std::size_t i = next; lookables_changed_ != at && i < m.list.size(); ++i) {
            const Member e = m.list[i];
            if (!e.component->pending_destroy() && lookable(e.component->object())) visit(*static_cast<T*>(e.as_type));
        }
    }
    Object* find_with_tag(std::string_view tag) const;
    std::vector<Object*> find_all_with_tag(std::string_view tag) const;
    // By name, or by path "Root/Child/Leaf" from a root object.
    Object* find_object(std::string_view name) const;

    // Delivers a message to the described one-text-argument `method` of every component on
    // the active object named `object_name` (messages from the host). Returns false and logs a
    // warning when there is no such object or no component describes such a method.
    bool send_message(std::string_view object_name, std::string_view method, std::string_view text);

private:
    friend class Component;
    friend class Object;

    // The components of one class (and its subclasses), in creation order: objects, then each
    // one's components. Made by one search per class and set of components, so that lookups
    // by class and ray casts, many a frame, make no type search.
    struct Member {
        Component* component;
        void* as_type;  // the same component as the class asked for
    };
    // Beside it, the places in it of those a lookup would find now, made again after anything
    // that can change which those are: an awake frame's lookups then touch none of the many
    // components on switched-off screens.
    struct Members {
        std::uint64_t made_at = 0;  // components_made_ when it was made
        std::vector<Member> list;
        std::uint64_t lookable_at = 0;  // lookables_changed_ when `lookable` was made
        std::vector<std::size_t> lookable;
    };
    template <typename T> Members& members_entry() const {
        Members& m = members_[&typeid(T)];
        if (m.made_at != components_made_) {
            m.list.clear();
            for (const auto& o : objects_)
                for (const auto& c : o->components())
                    if (T* t = dynamic_cast<T*>(c.get())) m.list.push_back({c.get(), t});
            m.made_at = components_made_;
            m.lookable_at = 0;
        }
        return m;
    }
    template <typename T> const std::vector<Member>& members_of() const { return members_entry<T>().list; }
    template <typename T> const Members& lookable_members_of() const {
        Members& m = members_entry<T>();
        if (m.lookable_at != lookables_changed_) {
            m.lookable.clear();
            for (std::size_t i = 0; i < m.list.size(); ++i)
                if (!m.list[i].component->pending_destroy() && lookable(m.list[i].component->object())) m.lookable.push_back(i);
            m.lookable_at = lookables_changed_;
        }
        return m;
    }
    // Counts additions and removals of components: each makes the member lists again.
    void note_components_changed() {
        ++components_made_;
        note_lookables_changed();
    }
    // An object switched on or off, moved to another parent or is going: which components
    // lookups find may have changed.
    void note_lookables_changed() { ++lookables_changed_; }

    struct DelayedCall {
        Ref<Component> owner;
        const MethodInfo* method;
        double due;
        std::uint64_t order;
        bool cancelled = false;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
        RoutineId id;
        bool running = false;
        bool finished = false;
    };

    static bool lookable(const Object& o) { return !o.pending_destroy() && o.active_in_hierarchy(); }
    // Something that may change the screen happened (objects and components call it).
    void note_change() {
        changed_ = true;
        ++scene_revision_;
    }

    // Lifecycle (world_objects.cpp)
    Object& make_object(std::string name, Object* parent);
    Component& attach(Object& object, std::unique_ptr<Component> component, const ClassInfo& info);
    void refresh(Object& object);  // brings the hierarchy's hooks in line with its state
    void refresh(Component& component);
    static bool runs(const Component& c);
    void run_first_frames();
    void refresh_run_lists();
    void run_fixed_step();
    void run_frame_calls();
    void destroy_pending();
    void destroy_now(std::vector<Object*> roots, std::vector<Component*> components);
    void destroy_everything();
    template <typename F> void guarded(Component& c, const char* hook, F&& f);

    // Copies (instantiate.cpp)
    std::vector<Object*> copy_hierarchies(const std::vector<const Object*>& originals, Object* parent);

    // Scenes (world_scenes.cpp)
    void carry_out_scene_load();

    // Delayed calls and routines (world_schedule.cpp)
    bool schedule_call(Component& c, std::string_view method, float seconds);
    void cancel_calls(Component& c, std::string_view method);
    bool has_calls(const Component& c, std::string_view method) const;
    RoutineId start_routine(Component& c, Routine routine);
    void stop_routine(Component& c, RoutineId id);
    void stop_routines(Component& c);
    void run_delayed_calls();
    void resume_routines();
    void sweep_routines();
    void cancel_schedule(Component& c);

    Mode mode_;
    World* previous_current_ = nullptr;
    Clock clock_;
    std::vector<FrameHooks*> hooks_;
    std::vector<FrameHooks*> hooks_now_;  // the hooks a section of the frame calls
    // Lists of one pass of calls, kept so that a frame allocates nothing for them.
    std::vector<Component*> first_frame_scratch_;
    // The components each per-frame hook visits, in creation order: on and started, less those
    // whose hook is the empty one. Made again only after a component went on or off, started,
    // went, or found its hook empty; a frame that changes none of that searches nothing.
    std::vector<Component*> frame_list_;
    std::vector<Component*> fixed_list_;
    bool starts_due_ = true;         // a component may be waiting for on_first_frame
    bool run_lists_stale_ = true;    // frame_list_ and fixed_list_ may be out of date
    std::vector<std::pair<const std::type_info*, void*>> services_;
    mutable std::unordered_map<const std::type_info*, Members> members_;
    std::uint64_t components_made_ = 1;
    std::uint64_t lookables_changed_ = 1;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> pending_objects_;
    std::vector<Component*> pending_components_;
    std::vector<DelayedCall> delayed_calls_;
    std::vector<DelayedCall> due_calls_;  // the ones running this frame
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::uint64_t next_call_order_ = 1;
    RoutineId next_routine_id_ = 1;
    int scene_ = -1;
    std::string scene_name_;
    std::string requested_scene_;  // empty: none asked for
    bool stepping_ = false;
    bool tearing_down_ = false;
    bool changed_ = true;       // since the last step ended; a new world has everything to draw
    std::uint64_t scene_revision_ = 0;
    bool full_redraw_ = true;   // mark_changed() since the renderer last took it
    bool still_ = false;        // the last step noted nothing
};

}  // namespace engine
