/*
 * Asks the X server whether a running window manager supports full screen. HandlesFullScreen first
 * checks through WindowProperty that a manager is there, then searches the root window's list of
 * supported features.
 */
#include "engine/backends/sdl/X11WindowManager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
// After SDL's headers: Xlib's macros (None, Bool, Status) stay out of everything above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace engine {

namespace {

// The window named by a window property, or 0.
::Window WindowProperty(Display* display, ::Window of, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    // Xlib hands over 32-bit items as an array of long, which is why the data is read as ::Window
    // and not as a 32-bit integer.
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return found;
}

}  // namespace

bool X11WindowManager::HandlesFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version, so it has to be filled in first.
    SDL_VERSION(&info.version);
    // A null window or a failed query also answers true, which leaves the caller with SDL's own
    // full screen.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    ::Window root = DefaultRootWindow(display);
    // A live manager names a window of its own that names itself back.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    ::Window manager = WindowProperty(display, root, check);
    if (!manager || WindowProperty(display, manager, check) != manager) return false;

    Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // The length counts 32-bit units, so up to 4096 atoms are read; one beyond them would count as
    // unsupported.
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullScreen;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace engine
