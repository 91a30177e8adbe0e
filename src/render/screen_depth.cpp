/*
 * Asks the X server for its default screen's depth and size, and words the refusal for a depth the
 * SDL library in use cannot draw on.
 */
#include "render/screen_depth.h"

#include <X11/Xlib.h>

#include "SDL.h"

ScreenAsked askScreen() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {0, 0};
    const int number = DefaultScreen(display);
    const ScreenAsked asked = {DefaultDepth(display, number),
                               static_cast<long long>(DisplayWidth(display, number)) *
                                   DisplayHeight(display, number)};
    // The values are copied out first, since the Xlib macros read them from the open connection.
    XCloseDisplay(display);
    return asked;
}

std::string refusalOfScreenDepth(int depth) {
    const SDL_version* library = SDL_Linked_Version();
    // sdl12-compat counts on from 1.2.50.
    if (library->major != 1 || library->minor != 2 || library->patch >= 50)
        return "";
    // Depth 24 passes, as does the 0 of a display that would not open; 30 is refused.
    if (depth <= 24)
        return "";
    return "The screen's colour depth of " + std::to_string(depth) + " bits is more than SDL " +
           std::to_string(library->major) + "." + std::to_string(library->minor) + "." +
           std::to_string(library->patch) +
           " can draw on (at most 24); start the X server at depth 24, or use sdl12-compat";
}
