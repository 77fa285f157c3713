#pragma once
// Taps for every rig, as a finger gives them: the pointer comes, presses, a frame runs, it lets
// go, a frame runs. A widget is tapped by its object path ("Tools/colors"; the tail of a longer
// path is enough) where a run script's `press` taps it: the middle of its collider as its camera
// shows it. A path the locator cannot place fails the test with its reason (missing, inactive,
// off screen, covered), so a test never taps the place a button used to be.
//
// Points are the engine's screen pixels (origin bottom left); from_top_left converts a point read
// off a screenshot.

#include <optional>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"
#include "engine/render/screen_target.h"

namespace chromble::test {

inline engine::Vec2 from_top_left(engine::Vec2 p, int frame_height) {
    return {p.x, static_cast<float>(frame_height) - 1.0f - p.y};
}

// Where a press on the object at `path` lands, or nothing (and a test failure saying why).
inline std::optional<engine::Vec2> press_point(const engine::World& world, std::string_view path) {
    const engine::ScreenTargetResult r = engine::locate_on_screen(world, path);
    if (!r) {
        ADD_FAILURE() << "press " << path << ": " << r.message;
        return std::nullopt;
    }
    return r.target->point;
}

// A tap at `p`; `step` runs one frame.
template <typename Step> void tap_point(engine::Input& input, engine::Vec2 p, Step&& step) {
    input.queue(engine::InputEvent::mouse_move(p));
    input.queue(engine::InputEvent::mouse_down(p));
    step();
    input.queue(engine::InputEvent::mouse_up(p));
    step();
}

// A tap on the object at `path`; false, tapping nothing, when it cannot be placed.
template <typename Step> bool press(const engine::World& world, engine::Input& input, std::string_view path, Step&& step) {
    const std::optional<engine::Vec2> p = press_point(world, path);
    if (p) tap_point(input, *p, std::forward<Step>(step));
    return p.has_value();
}

}  // namespace chromble::test
