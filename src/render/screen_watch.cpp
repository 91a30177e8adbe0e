#include "render/screen_watch.h"

#include "SDL.h"
#include "SDL_syswm.h"
#include "render/display.h"
#include "render/focus_watch.h"
#include "render/fullscreen_place.h"

namespace {
// A connection of the watcher's own: the root window's notices come to it
// alone, and reading them takes nothing from SDL's event queue. Opened at
// the first fullscreen display and kept for the rest of the run; never
// tried again when it could not be had (no X server, as under Wayland).
Display* connection = nullptr;
bool connectionUnavailable = false;
// The fit the last rebuild was asked for (rebuildForScreen).
ScreenFit asked = {};

bool connected() {
    if (connection != nullptr || connectionUnavailable)
        return connection != nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool x11 = SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11;
    connection = x11 ? XOpenDisplay(XDisplayString(info.info.x11.display)) : nullptr;
    connectionUnavailable = connection == nullptr;
    if (connection != nullptr) {
        XSelectInput(connection, DefaultRootWindow(connection), StructureNotifyMask);
        XFlush(connection);
    }
    return connection != nullptr;
}

// Takes every notice in; only whether there was one matters, since the
// monitors are read afresh after it.
bool noticesArrived() {
    bool arrived = false;
    while (XPending(connection) > 0) {
        XEvent event;
        XNextEvent(connection, &event);
        arrived = true;
    }
    return arrived;
}

// Where the display is shown: its window's place on the screen, at the
// size of the surface the game draws on.
ScreenArea shownArea() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return {0, 0, 0, 0};
    const ScreenArea window = windowArea(connection, info.info.x11.window);
    return {window.x, window.y, surfaceWidth, surfaceHeight};
}
} // namespace

bool checkScreenChanged() {
    // The focus watcher runs exactly while the display is fullscreen. In a
    // window the notices are still taken in once the connection is open,
    // so that none pile up.
    const bool fullscreen = focusWatchEnabled == 1;
    if ((connection == nullptr && !fullscreen) || !connected() || !noticesArrived())
        return false;
    if (!fullscreen)
        return rebuildForScreen(false, {}, {}, {}, asked);
    return rebuildForScreen(true, askMonitors(connection), rootArea(connection), shownArea(),
                            asked);
}
