#include "render/desktop_scale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_syswm.h"
#include "render/fullscreen_place.h"
#include "support/layout.h"

namespace {
// A property of the X server's, bounded: a settings manager or window
// manager is another program, and the resources run to a few kilobytes.
const long longestProperty = 64 * 1024; // in 32-bit units, as Xlib counts

// The bytes of a window's property of the given type and format; none when
// it is missing, of another kind or longer than the bound.
std::vector<unsigned char> readProperty(Display* display, Window window, Atom property, Atom type,
                                        int format) {
    Atom typeFound = None;
    int formatFound = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(display, window, property, 0, longestProperty, False, type, &typeFound,
                           &formatFound, &items, &left, &data) != Success)
        return bytes;
    // Xlib hands 32-bit items over as longs.
    const std::size_t itemSize = formatFound == 32 ? sizeof(long) : formatFound / 8;
    if (data != nullptr && typeFound == type && formatFound == format && left == 0)
        bytes.assign(data, data + items * itemSize);
    if (data != nullptr)
        XFree(data);
    return bytes;
}

std::vector<long> readCardinals(Display* display, Window window, const char* name) {
    const std::vector<unsigned char> bytes =
        readProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32);
    std::vector<long> values(bytes.size() / sizeof(long));
    if (!values.empty())
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(long));
    return values;
}

// The X resources as the server has them now; the copy Xlib takes when a
// connection opens may be older than the window being replaced.
std::string readResources(Display* display) {
    const std::vector<unsigned char> bytes =
        readProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8);
    return std::string(bytes.begin(), bytes.end());
}

// Gdk/WindowScalingFactor of the XSETTINGS manager of the game's screen, 0
// without one.
int readXsettingsScale(Display* display) {
    const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
    const Window manager =
        XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
    if (manager == None)
        return 0;
    const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    const std::vector<unsigned char> bytes = readProperty(display, manager, settings, settings, 8);
    return xsettingsWindowScale(bytes.data(), bytes.size());
}

// The work area of the current desktop, where the window manager publishes
// one (_NET_WORKAREA, four values a desktop); an empty area otherwise.
ScreenArea readWorkArea(Display* display) {
    const Window root = DefaultRootWindow(display);
    const std::vector<long> areas = readCardinals(display, root, "_NET_WORKAREA");
    const std::vector<long> current = readCardinals(display, root, "_NET_CURRENT_DESKTOP");
    std::size_t desktop = current.empty() ? 0 : static_cast<unsigned long>(current[0]);
    if (desktop >= areas.size() / 4)
        desktop = 0;
    if (areas.size() < 4)
        return {0, 0, 0, 0};
    const long* area = &areas[desktop * 4];
    // Root-window coordinates fit in 16 bits; anything else is no area.
    for (int i = 0; i < 4; ++i)
        if (area[i] < 0 || area[i] > 0xFFFF)
            return {0, 0, 0, 0};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
}

WindowSize askDesktop(Display* display, Window window) {
    const std::string resources = readResources(display);
    const char* const wayland = std::getenv("WAYLAND_DISPLAY");
    // sdl12-compat calls itself 1.2.50 or later.
    const bool compat = SDL_Linked_Version()->patch >= 50;
    const ScaleSources sources = {std::getenv("KALMORA_SCALE"),
                                  resources.c_str(),
                                  std::getenv("GDK_SCALE"),
                                  readXsettingsScale(display),
                                  wayland != nullptr && wayland[0] != '\0',
                                  compat ? std::getenv("SDL12COMPAT_WINDOW_SCALING") : nullptr};
    const double scale = desktopScale(sources);
    if (scale <= 1.0)
        return {screenWidth, screenHeight};
    const ScreenArea room = roomForWindow(askMonitors(display), rootArea(display),
                                          windowArea(display, window), readWorkArea(display));
    return scaledWindowSize(scale, room);
}
} // namespace

WindowSize askWindowSize() {
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr || std::strcmp(driver, "x11") != 0)
        return {screenWidth, screenHeight};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Display* display = nullptr;
    Window window = 0;
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11) {
        display = info.info.x11.display;
        window = info.info.x11.window;
    }
    // Before the first window SDL may have no connection to lend.
    Display* own = display == nullptr ? XOpenDisplay(nullptr) : nullptr;
    if (own != nullptr)
        display = own;
    const WindowSize size =
        display != nullptr ? askDesktop(display, window) : WindowSize{screenWidth, screenHeight};
    if (own != nullptr)
        XCloseDisplay(own);
    return size;
}
