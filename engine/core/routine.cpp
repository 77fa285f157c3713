/*
 * Destroys coroutine frames with their owning handle and turns each wait into a scaled time and a
 * frame number, kept in the promise.
 */
#include "engine/core/routine.h"

#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrowing the current exception lets the handlers below tell its type.
        throw;
    } catch (const std::exception& e) {
        log::error("Routine threw: ", e.what());
    } catch (...) {
        log::error("Routine threw");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is destroyed before the new one is taken, and the check above
        // keeps a self-move from destroying its own.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    Routine::promise_type& p = h.promise();
    double now = p.world ? p.world->time().time() : 0.0;
    std::int64_t frame = p.world ? p.world->time().frame_count() : 0;
    // At time 2.0 in frame 10, 0.5 gives wake time 2.5 and frame 11.
    double wait = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    p.wake_time = now + wait;
    p.wake_frame = frame + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Routine::promise_type& p = h.promise();
    p.wake_time = p.world ? p.world->time().time() : 0.0;
    p.wake_frame = (p.world ? p.world->time().frame_count() : 0) + 1;
}

}  // namespace engine
