#pragma once
// Whether a window manager looks after the window. A bare X display (a kiosk started with
// xinit, a test display) has none: nothing then acts on SDL's full-screen request, and the
// window has to cover the display by itself.

struct SDL_Window;

namespace engine {

// True on an X11 display without a window manager; false on any other, or when unknown.
bool lacks_window_manager(SDL_Window* window);

}  // namespace engine
