#include "render/desktop_scale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "SDL.h"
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

std::vector<long> readLongs(Display* display, Window window, const char* name, Atom type) {
    const std::vector<unsigned char> bytes =
        readProperty(display, window, XInternAtom(display, name, False), type, 32);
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
    const std::vector<long> areas = readLongs(display, root, "_NET_WORKAREA", XA_CARDINAL);
    const std::vector<long> current = readLongs(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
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

// The frame the window manager will put around a new window: asked through
// _NET_REQUEST_FRAME_EXTENTS, for a window of the game's own that is never
// shown, on a connection of its own so that nothing is taken
// from SDL's events. No frame when the window manager does not offer the
// estimate, or has not given it within a fifth of a second.
FrameExtents askFrameExtents() {
    FrameExtents frame = {0, 0, 0, 0};
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return frame;
    const Window root = DefaultRootWindow(display);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const std::vector<long> offered = readLongs(display, root, "_NET_SUPPORTED", XA_ATOM);
    if (std::find(offered.begin(), offered.end(), static_cast<long>(request)) != offered.end()) {
        const Window probe =
            XCreateSimpleWindow(display, root, 0, 0, screenWidth, screenHeight, 0, 0, 0);
        XEvent message = {};
        message.xclient.type = ClientMessage;
        message.xclient.window = probe;
        message.xclient.message_type = request;
        message.xclient.format = 32;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &message);
        for (int tries = 0; tries < 40; ++tries) {
            const std::vector<long> extents =
                readLongs(display, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL);
            if (extents.size() == 4) {
                // Sides of a frame are a few pixels; anything else is none.
                const auto side = [](long value) {
                    return value >= 0 && value <= 0xFFFF ? static_cast<int>(value) : -1;
                };
                frame = {side(extents[0]), side(extents[1]), side(extents[2]), side(extents[3])};
                break;
            }
            usleep(5000);
        }
        XDestroyWindow(display, probe);
    }
    XCloseDisplay(display);
    return frame;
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
    const std::vector<Monitor> monitors = askMonitors(display);
    const ScreenArea screen = rootArea(display);
    const ScreenArea shown = windowArea(display, window);
    const ScreenArea workArea = readWorkArea(display);
    const WindowSize size =
        scaledWindowSize(scale, roomForWindow(monitors, screen, shown, workArea, {0, 0, 0, 0}));
    // Only a window cut down to fit need leave room for its frame.
    if (size.width == scaledWindowSize(scale, {0, 0, 0, 0}).width)
        return size;
    return scaledWindowSize(scale,
                            roomForWindow(monitors, screen, shown, workArea, askFrameExtents()));
}
// The settings manager's window may go between the question of who owns
// the selection and the reading of its property, and the window manager
// may take the probe: the X error that follows is no reason to end the
// game, as Xlib's handler would.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

WindowSize askWindowSize() {
    if (!drawingThroughX11())
        return {screenWidth, screenHeight};
    const GameDisplay game = borrowGameDisplay();
    if (game.display == nullptr)
        return {screenWidth, screenHeight};
    const XErrorHandler kept = XSetErrorHandler(ignoreError);
    const WindowSize size = askDesktop(game.display, game.window);
    // Every error of the questions arrives before the handler goes back.
    XSync(game.display, False);
    returnGameDisplay(game);
    XSetErrorHandler(kept);
    return size;
}
