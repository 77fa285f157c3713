#pragma once
// Puts synthetic platform events into SDL's queue, as if a person used the window: tests and
// tools drive a real SDL window this way. Coordinates are the window's own (origin top left,
// y down; fingers 0..1 across the window), as SDL reports them. The next poll_events() of the
// backend reads them like any other event. Requires a backend to be open.

#include <string_view>

namespace engine::sdl_inject {

void mouse_button(int window_x, int window_y, bool down);
void mouse_move(int window_x, int window_y);
// finger: SDL's id for the finger (any number); phase: 0 down, 1 motion, 2 up.
void finger(long long sdl_finger, int phase, float x, float y);
// Key names: "escape", "back" (the Android back key), "f11", or a single lowercase letter.
void key(std::string_view name);
// The window's close button (or Alt+F4), as the window manager reports it.
void window_close();
// The platform's end of the app, as a signal brings it.
void quit();

}  // namespace engine::sdl_inject
