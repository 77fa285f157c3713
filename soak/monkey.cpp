/*
 * Builds random gestures as script commands from one seeded Mersenne Twister. add_events draws a
 * number from 0 to 99, passes the output vector to the builder that range selects, and sums the
 * returned event counts until the request is met. All builders share the generator, so adding,
 * dropping or reordering a single draw changes what follows it for the same seed.
 */
#include "soak/monkey.h"

#include <algorithm>

#include "engine/input/key_code.h"

namespace soak {

using engine::ScriptCommand;
using Kind = ScriptCommand::Kind;

Monkey::Monkey(std::uint64_t seed, int width, int height) : random_(seed), width_(width), height_(height) {}

engine::Vec2 Monkey::point() {
    // A few points land exactly on the window's edges, where off-by-one faults live.
    std::uniform_int_distribution<int> edge(0, 19);
    // For a size of 1280, one draw in 20 gives 0, one gives 1279, and the rest fall between them.
    // The size must be at least 1, because the distribution needs low <= high.
    auto coordinate = [&](int size) {
        switch (edge(random_)) {
            case 0: return 0.0f;
            case 1: return static_cast<float>(size - 1);
            default: return std::uniform_real_distribution<float>(0.0f, static_cast<float>(size - 1))(random_);
        }
    };
    // A braced list is evaluated left to right, so x takes its draws before y.
    return {coordinate(width_), coordinate(height_)};
}

double Monkey::seconds(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

int Monkey::tap(std::vector<ScriptCommand>& out) {
    ScriptCommand c;
    c.kind = Kind::Tap;
    c.point = point();
    out.push_back(c);
    return 1;
}

int Monkey::drag(std::vector<ScriptCommand>& out) {
    ScriptCommand c;
    c.kind = Kind::Drag;
    c.point = point();
    c.end_point = point();
    c.seconds = seconds(0.0, 0.25);
    out.push_back(c);
    return 1;
}

int Monkey::hold(std::vector<ScriptCommand>& out) {
    ScriptCommand c;
    c.kind = Kind::Down;
    c.point = point();
    out.push_back(c);
    int moves = std::uniform_int_distribution<int>(0, 4)(random_);
    for (int i = 0; i < moves; ++i) {
        c.kind = Kind::Move;
        c.point = point();
        out.push_back(c);
    }
    if (std::uniform_int_distribution<int>(0, 1)(random_)) wait(out);
    // The command still holds the last Move's point, or the Down's if there were no moves, so the
    // release lands where the pointer is. The whole press counts as one event.
    c.kind = Kind::Up;
    out.push_back(c);
    return 1;
}

int Monkey::fingers(std::vector<ScriptCommand>& out) {
    std::uniform_int_distribution<int> odd(0, 15);
    const int count = std::uniform_int_distribution<int>(2, 5)(random_);
    std::vector<engine::Vec2> at(static_cast<std::size_t>(count));
    // Reads the finger's position at the moment of the call, so the entry in `at` must be updated
    // first.
    auto touch = [&](int id, engine::TouchPhase phase) {
        ScriptCommand c;
        c.kind = Kind::Touch;
        c.finger_id = id;
        c.phase = phase;
        c.point = at[static_cast<std::size_t>(id)];
        out.push_back(c);
    };
    int events = 0;
    for (int id = 0; id < count; ++id) {
        at[static_cast<std::size_t>(id)] = point();
        // A finger skipped here still moves and ends below; only its Began is left out of the
        // count.
        if (odd(random_) != 0) {  // now and then never begun
            touch(id, engine::TouchPhase::Began);
            ++events;
        }
    }
    const int steps = std::uniform_int_distribution<int>(0, 6)(random_);
    for (int s = 0; s < steps; ++s)
        for (int id = 0; id < count; ++id) {
            auto& p = at[static_cast<std::size_t>(id)];
            p.x = std::clamp(p.x + std::uniform_real_distribution<float>(-40, 40)(random_), 0.0f, float(width_ - 1));
            p.y = std::clamp(p.y + std::uniform_real_distribution<float>(-40, 40)(random_), 0.0f, float(height_ - 1));
            touch(id, odd(random_) == 0 ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved);
            ++events;
        }
    // Fingers leave in any order; one is sometimes cancelled (a call comes in).
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int id = 0; id < count; ++id) order[static_cast<std::size_t>(id)] = id;
    std::shuffle(order.begin(), order.end(), random_);
    for (int id : order) {
        touch(id, odd(random_) == 0 ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended);
        ++events;
    }
    // Between 2 (two fingers, neither begun, no steps) and 40 (five fingers, six steps: 5 + 30 +
    // 5).
    return events;
}

int Monkey::key(std::vector<ScriptCommand>& out) {
    ScriptCommand c;
    c.kind = Kind::Key;
    // Of 40 picks, 0 to 3 give Escape, 4 to 29 'a' to 'z', and 30 to 39 '0' to '9'.
    const int pick = std::uniform_int_distribution<int>(0, 39)(random_);
    if (pick < 4) c.key = engine::key_code::escape;
    else if (pick < 30) c.key = 'a' + (pick - 4);
    else c.key = '0' + (pick - 30);
    out.push_back(c);
    return 1;
}

void Monkey::wait(std::vector<ScriptCommand>& out) {
    ScriptCommand c;
    c.kind = Kind::Wait;
    c.seconds = seconds(0.0, 0.2);
    out.push_back(c);
}

int Monkey::add_events(int events, std::vector<ScriptCommand>& out) {
    std::uniform_int_distribution<int> pick(0, 99);
    int made = 0;
    // A wait adds nothing to the total. The last gesture is never cut short, so the result can
    // pass the request by up to 39; a request of zero or less appends nothing.
    while (made < events) {
        const int p = pick(random_);
        if (p < 40) made += tap(out);
        else if (p < 58) made += drag(out);
        else if (p < 66) made += hold(out);
        else if (p < 78) made += fingers(out);
        else if (p < 95) made += key(out);
        else wait(out);
    }
    return made;
}

}  // namespace soak
