// Object creation, the lifecycle hooks, deferred destruction and lookups.
#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/class_info.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// Creates objects and components, calls their hooks as their effective state changes, and frees
// them in batches. Attaching a component calls refresh, which compares the state the component
// should have with on_ and calls the hooks for the difference. The fixed and frame passes first
// give new components their on_first_frame, then walk cached lists that are rebuilt when
// run_lists_stale_ is set. Outside storage mode destroy only marks and queues, and destroy_pending
// later frees the queue through destroy_now; a storage world frees at once and runs no hooks. An
// exception from a hook is logged here and the caller carries on.
template <typename F> void World::guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::error(c.class_name(), " on \"", c.object().name(), "\": ", hook, " threw: ", e.what());
    } catch (...) {
        log::error(c.class_name(), " on \"", c.object().name(), "\": ", hook, " threw");
    }
}

Object& World::make_object(std::string name, Object* parent) {
    // Each world owns its objects through objects_ and the parent links are raw pointers, so a
    // link across worlds would dangle once either world freed its side.
    if (parent && &parent->world() != this) {
        log::error("World: parent \"", parent->name(), "\" of new object \"", name, "\" is in another world; made at the root");
        parent = nullptr;
    }
    note_change();
    objects_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
    Object& o = *objects_.back();
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        // The parent's subtree was marked before this child existed, so the child must be marked
        // and queued on its own. The caller still gets a reference, to an object already pending.
        if (parent->pending_destroy_) destroy(o);
    }
    return o;
}

Object& World::create_object(std::string name, Object* parent) { return make_object(std::move(name), parent); }

Component& World::attach(Object& object, std::unique_ptr<Component> component, const ClassInfo& info) {
    Component& c = *component;
    c.object_ = &object;
    c.class_info_ = &info;
    note_change();
    note_components_changed();
    object.components_.push_back(std::move(component));
    // May run on_create and on_enable before attach returns, so the back pointers and the entry in
    // components_ have to be in place by now.
    refresh(c);
    return c;
}

// ---- Lifecycle ----------------------------------------------------------------------------

void World::refresh(Component& c) {
    if (mode_ == Mode::storage || tearing_down_) return;
    Object& o = c.object();
    // A component due to go keeps on_ as it is: destroy_now reads it to tell whether on_disable is
    // still owed.
    if (c.pending_destroy_ || c.destroying_ || o.pending_destroy_) return;
    if (!o.active_in_hierarchy()) {
        if (c.on_) {
            // Cleared before the hook, so that a nested refresh from inside on_disable sees the
            // component as off and does not call the hook twice.
            c.on_ = false;
            run_lists_stale_ = true;
            guarded(c, "on_disable", [&] { c.on_disable(); });
            // The handler may have switched the object back on; that refresh enabled it again.
            if (o.active_in_hierarchy() && !o.pending_destroy_) return;
        }
        stop_routines(c);  // routines end when their object leaves the active hierarchy
        return;
    }
    // on_create waits until the object is first active in the hierarchy and then runs once, even
    // for a component that is disabled.
    if (!c.created_) {
        c.created_ = true;
        guarded(c, "on_create", [&] { c.on_create(); });
    }
    // on_create may have disabled, deactivated or destroyed it.
    bool want_on = c.enabled_ && !c.pending_destroy_ && !o.pending_destroy_ && o.active_in_hierarchy();
    // Only a change of on_ calls a hook. If on_create led to a nested refresh that already enabled
    // the component, nothing more happens here.
    if (want_on && !c.on_) {
        c.on_ = true;
        starts_due_ = starts_due_ || !c.started_;
        run_lists_stale_ = true;
        guarded(c, "on_enable", [&] { c.on_enable(); });
    } else if (!want_on && c.on_) {
        // Unlike deactivating the object, disabling just the component leaves its routines
        // running.
        c.on_ = false;
        run_lists_stale_ = true;
        guarded(c, "on_disable", [&] { c.on_disable(); });
    }
}

void World::refresh(Object& object) {
    if (mode_ == Mode::storage || tearing_down_) return;
    // Parents before children; the list is taken first because hooks may re-parent.
    std::vector<Object*> order{&object};
    // Breadth first, by index because push_back may move the vector: R with children A and B, and
    // C under A, gives R, A, B, C.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (Object* child : order[i]->children_) order.push_back(child);
    for (Object* o : order)
        for (std::size_t i = 0; i < o->components_.size(); ++i) refresh(*o->components_[i]);
}

// As active_and_enabled(), without walking up the hierarchy: on_ follows every switch on or off
// at once (refresh), but not a destruction.
bool World::runs(const Component& c) { return c.on_ && !c.pending_destroy_ && !c.object_->pending_destroy(); }

void World::run_first_frames() {
    if (!starts_due_) return;
    // Cleared before the hooks run, so a component enabled by one of them can set it again and get
    // its own first frame in the next pass.
    starts_due_ = false;
    run_lists_stale_ = true;
    std::vector<Component*>& list = first_frame_scratch_;
    list.clear();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object& o = *objects_[i];
        for (const auto& c : o.components_)
            if (c->on_ && !c->started_) list.push_back(c.get());
    }
    for (Component* c : list) {
        // Checked again because an earlier hook in this loop may have switched the component off
        // or destroyed it.
        if (c->on_ && !c->started_ && runs(*c)) {
            c->started_ = true;
            guarded(*c, "on_first_frame", [&] { c->on_first_frame(); });
        }
        // One that could not start now (its object switched off meanwhile) is asked again.
        starts_due_ = starts_due_ || (c->on_ && !c->started_);
    }
}

// The components that run a pass, taken before any runs (what they create waits for the next).
void World::refresh_run_lists() {
    if (!run_lists_stale_) return;
    run_lists_stale_ = false;
    frame_list_.clear();
    fixed_list_.clear();
    for (const auto& o : objects_)
        for (const auto& c : o->components_) {
            // Pending destruction is not tested here; the passes ask runs() just before each call,
            // which also catches what changed after the list was built.
            if (!c->on_ || !c->started_) continue;
            if (!c->no_frame_hook_) frame_list_.push_back(c.get());
            if (!c->no_fixed_hook_) fixed_list_.push_back(c.get());
        }
}

// Index loops over lists that only refresh_run_lists changes, at the start of a pass; the
// components stay valid through it (destruction waits for the end of the frame).
void World::run_fixed_step() {
    // Must come before refresh_run_lists, which takes only started components: this way a new one
    // gets on_first_frame and then its first step in the same pass.
    run_first_frames();
    refresh_run_lists();
    for (std::size_t i = 0; i < fixed_list_.size(); ++i) {
        Component* c = fixed_list_[i];
        if (!runs(*c)) continue;
        guarded(*c, "on_fixed_step", [&] { c->on_fixed_step(); });
        // If the flag is set after the call, the next rebuild leaves this component out of
        // fixed_list_ and later passes no longer visit it.
        run_lists_stale_ = run_lists_stale_ || c->no_fixed_hook_;
    }
}

void World::run_frame_calls() {
    run_first_frames();
    refresh_run_lists();
    for (std::size_t i = 0; i < frame_list_.size(); ++i) {
        Component* c = frame_list_[i];
        if (!runs(*c)) continue;
        guarded(*c, "on_frame", [&] { c->on_frame(); });
        run_lists_stale_ = run_lists_stale_ || c->no_frame_hook_;
    }
}

// ---- Destruction --------------------------------------------------------------------------

void World::destroy(Object& object) {
    if (&object.world() != this) {
        log::error("World: \"", object.name(), "\" belongs to another world; not destroyed");
        return;
    }
    if (object.pending_destroy_) return;
    note_change();
    note_lookables_changed();
    // The whole subtree is marked at once, so runs() turns its components away from here on. Only
    // the top object is queued, since destroy_now gathers the descendants again.
    std::vector<Object*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->pending_destroy_ = true;
        for (Object* child : subtree[i]->children_) subtree.push_back(child);
    }
    // In a storage world the object is freed before this returns, so the caller's reference is
    // dead afterwards.
    if (mode_ == Mode::storage) {
        destroy_now({&object}, {});
        return;
    }
    pending_objects_.push_back(&object);
}

void World::destroy(Component& component) {
    if (!component.object_ || &component.world() != this) {
        log::error("World: a component not attached to this world's objects was not destroyed");
        return;
    }
    if (component.pending_destroy_) return;
    note_change();
    note_lookables_changed();
    component.pending_destroy_ = true;
    if (mode_ == Mode::storage) {
        destroy_now({}, {&component});
        return;
    }
    pending_components_.push_back(&component);
}

void World::destroy_pending() {
    // Destruction hooks may destroy more; a chain that never ends is cut off.
    for (int round = 0; round < 64; ++round) {
        if (pending_objects_.empty() && pending_components_.empty()) return;
        std::vector<Object*> objects;
        std::vector<Component*> components;
        // Swapped out so that hooks calling destroy add to the empty member lists, which the next
        // round takes, and not to the vectors in use.
        objects.swap(pending_objects_);
        components.swap(pending_components_);
        destroy_now(std::move(objects), std::move(components));
    }
    log::error("World: destruction hooks keep destroying more objects; the rest waits for the next frame");
}

// Works in four steps: gather everything that goes, run hooks until they add nothing more, unlink
// from what survives, then free. Nothing is freed while hooks still run.
void World::destroy_now(std::vector<Object*> roots, std::vector<Component*> components) {
    std::unordered_set<Object*> doomed;
    std::vector<Object*> order;  // parents before children
    auto take = [&](Object* r) {
        if (doomed.count(r)) return;
        std::vector<Object*> subtree{r};
        for (std::size_t i = 0; i < subtree.size(); ++i)
            for (Object* child : subtree[i]->children_) subtree.push_back(child);
        // Part of the subtree may be doomed already, as when a child was queued before its parent;
        // the insert test lists each object once.
        for (Object* o : subtree)
            if (doomed.insert(o).second) {
                o->pending_destroy_ = true;
                order.push_back(o);
            }
    };
    for (Object* r : roots) take(r);
    // Lone components whose object goes anyway go with it.
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [&](Component* c) { return doomed.count(&c->object()) > 0; }),
                     components.end());

    run_lists_stale_ = true;  // the lists may name what goes here
    note_components_changed();
    std::vector<Component*> dying;
    // Kept between calls of list_components, so each call looks only at objects added to order
    // since the last one.
    std::size_t objects_listed = 0;
    auto list_components = [&] {
        for (; objects_listed < order.size(); ++objects_listed)
            for (const auto& c : order[objects_listed]->components_)
                if (!c->destroying_) {
                    // Besides preventing a second listing, this flag makes refresh, schedule_call
                    // and start_routine refuse the component, so a hook cannot revive it.
                    c->destroying_ = true;
                    dying.push_back(c.get());
                }
    };
    list_components();
    for (Component* c : components)
        if (!c->destroying_) {
            c->destroying_ = true;
            dying.push_back(c);
        }

    // The hooks may make, copy or move objects under a dying one: those die in this round too,
    // or they would be left holding a freed parent.
    for (std::size_t hooked = 0;;) {
        if (mode_ == Mode::live) {
            // Each batch gets all its on_disable calls before the first on_destroy.
            for (std::size_t i = hooked; i < dying.size(); ++i)
                if (Component* c = dying[i]; c->on_) {
                    c->on_ = false;
                    guarded(*c, "on_disable", [&] { c->on_disable(); });
                }
            for (std::size_t i = hooked; i < dying.size(); ++i) {
                Component* c = dying[i];
                // A component whose object was never active had no on_create, so it gets no
                // on_destroy either.
                if (c->created_) guarded(*c, "on_destroy", [&] { c->on_destroy(); });
                cancel_schedule(*c);
            }
        }
        hooked = dying.size();
        // take() returns early for an object already doomed, so new children must be looked for
        // under each one. Both sizes are read anew because take() extends order.
        for (std::size_t i = 0; i < order.size(); ++i)
            for (std::size_t k = 0; k < order[i]->children_.size(); ++k) take(order[i]->children_[k]);
        list_components();
        // With 3 components handled and a hook adding a child that has 1, dying grows to 4 and the
        // next turn handles only index 3. A child without components ends the loop but is in order
        // and is still freed.
        if (dying.size() == hooked) break;
    }
    // Whatever the hooks queued for destruction inside the doomed set goes now, not next round.
    std::erase_if(pending_objects_, [&](Object* o) { return doomed.count(o) > 0; });
    // Has to happen before the frees below: it reads object_, and an entry left queued would point
    // at freed memory in the next round.
    std::erase_if(pending_components_, [&](Component* c) { return c->destroying_ || doomed.count(c->object_) > 0; });

    for (Component* c : components) {
        auto& list = c->object_->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }), list.end());
    }
    for (Object* o : order) {
        Object* p = o->parent_;
        // Only a surviving parent needs its list repaired; links between doomed objects vanish
        // with them.
        if (p && !doomed.count(p)) {
            auto& siblings = p->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
    }
    if (!doomed.empty())
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<Object>& o) { return doomed.count(o.get()) > 0; }),
                       objects_.end());
    note_components_changed();  // and now they are gone
}

void World::destroy_everything() {
    if (mode_ == Mode::live) {
        // Hooks may create new objects while the old ones go, so the roots are gathered again each
        // round, up to 16 times.
        for (int round = 0; round < 16 && !objects_.empty(); ++round) {
            std::vector<Object*> roots;
            for (const auto& o : objects_)
                if (!o->parent_) roots.push_back(o.get());
            for (Object* r : roots) destroy(*r);
            destroy_pending();
        }
    }
    // Set only after the rounds above, because refresh does nothing once it is true.
    tearing_down_ = true;
    pending_objects_.clear();
    pending_components_.clear();
    // Suspended routines are destroyed while the objects still exist, since destroying a coroutine
    // frame runs the destructors of its locals.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    delayed_calls_.clear();
    objects_.clear();  // a storage world's objects, or whatever destruction hooks kept making
    note_components_changed();
}

// ---- Lookups ------------------------------------------------------------------------------

Object* World::find_with_tag(std::string_view tag) const {
    // An empty tag finds nothing, rather than matching the objects that have none.
    if (tag.empty()) return nullptr;
    // New objects are appended and removals keep the order, so among several matches the one
    // created first wins.
    for (const auto& o : objects_)
        if (o->tag_ == tag && lookable(*o)) return o.get();
    return nullptr;
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<Object*> out;
    if (tag.empty()) return out;
    for (const auto& o : objects_)
        if (o->tag_ == tag && lookable(*o)) out.push_back(o.get());
    return out;
}

namespace {
// "A" or "A/B/C": no part may be empty (a stray slash names nothing, it does not mean "any").
bool is_object_path(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.back() != '/' && name.find("//") == std::string_view::npos;
}
}  // namespace

Object* World::find_object(std::string_view name) const {
    if (!is_object_path(name)) return nullptr;
    std::size_t slash = name.find('/');
    if (slash == std::string_view::npos) {
        // A plain name matches at any depth, while the first part of a path must name a root.
        for (const auto& o : objects_)
            if (o->name_ == name && lookable(*o)) return o.get();
        return nullptr;
    }
    std::string_view root_name = name.substr(0, slash);
    std::string_view rest = name.substr(slash + 1);
    // "A/B/C" looks for "B/C" under a root named "A". If the first such root lacks it, the search
    // goes on with the next root of that name.
    for (const auto& o : objects_)
        if (!o->parent_ && o->name_ == root_name && lookable(*o))
            if (Object* found = o->find_child(rest); found && lookable(*found)) return found;
    return nullptr;
}

bool World::send_message(std::string_view object_name, std::string_view method, std::string_view text) {
    if (!is_object_path(object_name)) {
        log::warning("World: message \"", method, "\" for \"", object_name,
                     "\" dropped: not an object name or path (an empty part)");
        return false;
    }
    // Only the first match gets the message, and a pending or inactive target counts as not found.
    Object* target = find_object(object_name);
    if (!target) {
        log::warning("World: message \"", method, "\" for \"", object_name, "\" dropped: no such active object");
        return false;
    }
    return target->send_message(method, MethodArg(std::string(text)));
}

}  // namespace engine
