#pragma once
// Resumable routines: C++20 coroutines that wait on the world's scaled clock.
//
//   engine::Routine Saver::Poll() {
//       while (!done) co_await engine::wait_seconds(0.5f);
//   }
//   ... start_routine(Poll());
//
// A routine runs at once up to its first co_await, then resumes in the routines section of a
// later frame once its wait is over. It stands still while the time scale is 0 and ends —
// its frame and locals destroyed — when its component is destroyed or its object leaves the
// active hierarchy. Do not capture references to locals of the caller in a routine.

#include <coroutine>
#include <cstdint>

namespace engine {

class World;

class Routine {
public:
    struct promise_type {
        World* world = nullptr;       // set when started
        double wake_time = 0.0;       // scaled time to resume at
        std::int64_t wake_frame = 0;  // never before this frame

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;  // logs the error; the routine ends
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership (the world takes it when the routine starts).
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// co_await wait_seconds(s): resume once s seconds of scaled time have passed (at the earliest
// in the next frame). A negative or non-finite s waits one frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait_seconds(float seconds) { return {seconds}; }

// co_await next_frame(): resume in the next frame's routines section.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline NextFrame next_frame() { return {}; }

// Started routines are named by this id; 0 means none.
using RoutineId = std::uint64_t;

}  // namespace engine
