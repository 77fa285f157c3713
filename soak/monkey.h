#pragma once
// A monkey: random input as an impatient child makes it, as script commands in screen pixels
// (top-left origin) over a window of a given size. Taps, drags, held presses, several fingers
// at once (sometimes ended out of order, cancelled or never begun) and keys, the back key
// more often than any other. Nothing knows where the buttons are: every point is random.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/input/script.h"

namespace soak {

class Monkey {
public:
    Monkey(std::uint64_t seed, int width, int height);

    // Appends the commands of about `events` input events to `out`; returns how many events
    // they hold (a tap is one, a drag one, each finger's touch one, a key one).
    int add_events(int events, std::vector<engine::ScriptCommand>& out);

private:
    engine::Vec2 point();
    double seconds(double low, double high);
    int tap(std::vector<engine::ScriptCommand>& out);
    int drag(std::vector<engine::ScriptCommand>& out);
    int hold(std::vector<engine::ScriptCommand>& out);
    int fingers(std::vector<engine::ScriptCommand>& out);
    int key(std::vector<engine::ScriptCommand>& out);
    void wait(std::vector<engine::ScriptCommand>& out);

    std::mt19937_64 random_;
    int width_, height_;
};

}  // namespace soak
