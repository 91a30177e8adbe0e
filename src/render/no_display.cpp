#include "render/no_display.h"

namespace {
bool set(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// The game draws through X11; any other driver is either one SDL fell back
// on (which shows no OpenGL) or one the player asked for.
bool otherThanX11(const std::string& driver) {
    return !driver.empty() && driver != "x11";
}

std::string whatToDo(const char* driverAsked, const char* display, const char* waylandDisplay) {
    if (set(driverAsked) && otherThanX11(driverAsked)) {
        const bool onWayland = std::string(driverAsked) == "wayland" || set(waylandDisplay);
        return "Unset SDL_VIDEODRIVER=" + std::string(driverAsked) +
               " to let SDL choose the desktop's own driver" +
               (onWayland ? "; on Wayland, classic SDL 1.2 runs through XWayland and "
                            "sdl12-compat runs natively"
                          : "");
    }
    if (set(display))
        return "Check that the X server at DISPLAY=" + std::string(display) +
               " is running and lets you in";
    if (set(waylandDisplay))
        return "Classic SDL 1.2 has no Wayland driver and runs through XWayland, which sets "
               "DISPLAY; sdl12-compat runs on Wayland natively";
    return "Start Kalmora from a graphical desktop session";
}
} // namespace

std::string noDisplayMessage(const std::string& error, const std::string& driverStarted,
                             const char* driverAsked, const char* display,
                             const char* waylandDisplay) {
    const std::string advice = whatToDo(driverAsked, display, waylandDisplay);
    if (otherThanX11(driverStarted))
        return "No display for OpenGL: SDL's " + driverStarted + " video driver cannot show it (" +
               error + "). " + advice + ".";
    // An X server without GLX needs its graphics driver, not another session.
    if (error.find("GLX") != std::string::npos || error.find("OpenGL") != std::string::npos)
        return "OpenGL is not available on this display: " + error;
    return "No display: " + error + ". " + advice + ".";
}
