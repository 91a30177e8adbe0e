/*
 * Gathers what placeFullscreen needs to choose a place: the monitors, the root window's area and
 * the game window's area, all asked over one X connection. findFullscreenPlace borrows that
 * connection, asks, and gives it back. A question that fails yields an empty list or area, and the
 * others are still asked.
 */
#include "render/fullscreen_place.h"

#include <cstring>

#include "SDL.h"
#include "SDL_syswm.h"
#include "render/randr_library.h"

std::vector<Monitor> askMonitors(Display* display) {
    std::vector<Monitor> monitors;
    if (!openRandrLibrary())
        return monitors;
    int count = 0;
    // True asks for the active monitors only.
    XRRMonitorInfo* found = randr.GetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; found != nullptr && i < count; ++i)
        monitors.push_back(
            {{found[i].x, found[i].y, found[i].width, found[i].height}, found[i].primary != 0});
    if (found != nullptr)
        randr.FreeMonitors(found);
    return monitors;
}

ScreenArea drawableSize(Display* display, Drawable drawable) {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return {0, 0, 0, 0};
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

ScreenArea rootArea(Display* display) {
    return drawableSize(display, DefaultRootWindow(display));
}

ScreenArea windowArea(Display* display, Window window) {
    XWindowAttributes attributes = {};
    Window child = 0;
    int x = 0;
    int y = 0;
    // A window's own x and y are relative to its parent, which may be a window manager's frame, so
    // its corner is translated to root coordinates.
    if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0 ||
        XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child) == 0)
        return {0, 0, 0, 0};
    return {x, y, attributes.width, attributes.height};
}

bool drawingThroughX11() {
    char driver[16] = "";
    return SDL_VideoDriverName(driver, sizeof driver) != nullptr && std::strcmp(driver, "x11") == 0;
}

GameDisplay borrowGameDisplay() {
    SDL_SysWMinfo info;
    // SDL_GetWMInfo checks the version in the record, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display != nullptr)
        return {info.info.x11.display, info.info.x11.window, nullptr};
    // Stored in own as well, which marks the connection as one returnGameDisplay must close; a
    // borrowed one leaves own null.
    Display* const own = XOpenDisplay(nullptr);
    return {own, 0, own};
}

void returnGameDisplay(const GameDisplay& borrowed) {
    if (borrowed.own != nullptr)
        XCloseDisplay(borrowed.own);
}

FullscreenPlace findFullscreenPlace() {
    const GameDisplay game = borrowGameDisplay();
    FullscreenPlace place = {false, {0, 0, 0, 0}};
    if (game.display != nullptr)
        place = placeFullscreen(askMonitors(game.display), rootArea(game.display),
                                windowArea(game.display, game.window));
    returnGameDisplay(game);
    return place;
}
