/*
 * Each function fills a zero-initialised SDL_Event for one kind of input and gives it to
 * SDL_PushEvent, which copies it, so the local may go out of scope. Nothing is remembered between
 * calls: a drag is mouse_button down, some mouse_move calls, then mouse_button up. Except for
 * quit, events carry the id of the window with keyboard focus, or 0 when none has it.
 */
#include "engine/backend/sdl/sdl_event_injector.h"

#include <SDL.h>

namespace engine::sdl_inject {

namespace {
// The backend has one window and reads every event as its own.
Uint32 window_id() { return SDL_GetKeyboardFocus() ? SDL_GetWindowID(SDL_GetKeyboardFocus()) : 0; }
}  // namespace

void mouse_button(int window_x, int window_y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = window_x;
    e.button.y = window_y;
    SDL_PushEvent(&e);
}

void mouse_move(int window_x, int window_y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_id();
    e.motion.x = window_x;
    e.motion.y = window_y;
    SDL_PushEvent(&e);
}

void finger(long long sdl_finger, int phase, float x, float y) {
    SDL_Event e{};
    // Phases other than 0 and 1 end the touch.
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    // One touch device for all fingers, so fingerId alone tells simultaneous touches apart.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = static_cast<SDL_FingerID>(sdl_finger);
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase == 2 ? 0.0f : 1.0f;
    e.tfinger.windowID = window_id();
    SDL_PushEvent(&e);
}

void key(std::string_view name) {
    // Letters need no table, since SDL's keycode for a printable key is its character: "a" gives
    // 97, SDLK_a.
    SDL_Keycode code = SDLK_UNKNOWN;
    if (name == "escape") code = SDLK_ESCAPE;
    else if (name == "back") code = SDLK_AC_BACK;
    else if (name == "f11") code = SDLK_F11;
    else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') code = static_cast<SDL_Keycode>(name[0]);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window_id();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
}

void window_close() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = window_id();
    SDL_PushEvent(&e);
}

void quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace engine::sdl_inject
