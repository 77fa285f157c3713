/*
 * Decides from a property on the X11 root window whether a window manager is running. Without X11
 * support built in, or when SDL's window is not an X11 one, the answer is false.
 */
#include "engine/backend/sdl/window_manager_check.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef CHROMBLE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

bool lacks_window_manager(SDL_Window* window) {
#ifdef CHROMBLE_HAVE_X11
    SDL_SysWMinfo info;
    // SDL refuses the query unless the struct carries the version it was compiled with.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // A window manager after the EWMH convention names its own window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // True above means "only if it exists", so None says no client has created the name.
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                       &format, &count, &after, &data);
    const bool named = got == Success && type == XA_WINDOW && count == 1;
    // Xlib allocated this buffer, whatever the checks above found.
    if (data) XFree(data);
    return !named;
#else
    (void)window;
    return false;
#endif
}

}  // namespace engine
