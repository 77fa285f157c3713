// The frame loop. One call of step() is one frame; the sections below run in this order.
#include "engine/core/world.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"

namespace engine {

namespace {
World*& current_world() {
    static World* world = nullptr;
    return world;
}
}  // namespace

World::World(Mode mode) : mode_(mode) {
    if (mode_ == Mode::live) {
        previous_current_ = current_world();
        current_world() = this;
    }
}

World::~World() {
    destroy_everything();
    if (current_world() == this) current_world() = previous_current_;
}

World* World::current() { return current_world(); }

void World::add_frame_hooks(FrameHooks* hooks, bool first) {
    if (!hooks || std::find(hooks_.begin(), hooks_.end(), hooks) != hooks_.end()) return;
    if (first) hooks_.insert(hooks_.begin(), hooks);
    else hooks_.push_back(hooks);
}

void World::remove_frame_hooks(FrameHooks* hooks) { hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hooks), hooks_.end()); }

void World::mark_changed() {
    changed_ = true;
    ++scene_revision_;
    full_redraw_ = true;
}

bool World::take_full_redraw() {
    const bool redraw = full_redraw_;
    full_redraw_ = false;
    return redraw;
}

void World::step(double unscaled_dt) {
    if (mode_ == Mode::storage) {
        log::error("World: a template's storage does not run frames");
        return;
    }
    if (stepping_) {
        log::error("World: step called from inside a frame; ignored");
        return;
    }
    stepping_ = true;
    struct EndOfStep {
        bool& stepping;
        ~EndOfStep() { stepping = false; }  // also when a hook throws: later frames still run
    } end_of_step{stepping_};

    // ---- Clocks and input ---------------------------------------------------------------
    clock_.begin_frame(unscaled_dt);
    hooks_now_ = hooks_;  // a hook may add or remove hooks while they run
    for (FrameHooks* h : hooks_now_) h->begin_frame(*this);

    // ---- Fixed steps, on scaled time (none while the time scale is 0) --------------------
    for (int steps = clock_.take_fixed_steps(); steps > 0; --steps) {
        clock_.set_in_fixed_step(true);
        run_fixed_step();
        clock_.set_in_fixed_step(false);
    }

    // ---- Per-frame calls (each component's first frame just before its first call) ------
    run_frame_calls();

    // ---- Delayed calls and routines, on scaled time ---------------------------------------
    run_delayed_calls();
    resume_routines();

    // ---- End of frame ---------------------------------------------------------------------
    destroy_pending();
    if (!requested_scene_.empty()) {
        carry_out_scene_load();
        destroy_pending();  // duplicates the new scene destroyed while it was being created
    }
    hooks_now_ = hooks_;
    for (FrameHooks* h : hooks_now_) h->render(*this);
    hooks_now_ = hooks_;
    for (FrameHooks* h : hooks_now_) h->end_frame(*this);

    // ---- Was it a still frame? --------------------------------------------------------------
    // Changes made between steps count for the next one, so the flag is cleared only here.
    still_ = !changed_;
    changed_ = false;
}

}  // namespace engine
