// Asks the window named on the command line (default "Kalmora") to close,
// the way a window manager does: a WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW. Without a window manager nothing else sends one.
// With --destroy it destroys the window instead, as a misbehaving client
// may, which the game meets on a different path.
//
// Usage: send_close [--destroy] [window-name]   (exit 0 when sent, 1 when
// not found)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {
Window findNamed(Display* display, Window window, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, window, &title) != 0 && title != nullptr) {
        const bool match = std::strcmp(title, name) == 0;
        XFree(title);
        if (match)
            return window;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = findNamed(display, children[i], name);
    if (children != nullptr)
        XFree(children);
    return found;
}
} // namespace

int main(int argc, char** argv) {
    const bool destroy = argc > 1 && std::strcmp(argv[1], "--destroy") == 0;
    const int named = destroy ? 2 : 1;
    const char* name = argc > named ? argv[named] : "Kalmora";
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "send_close: cannot open display\n");
        return 1;
    }
    const Window target = findNamed(display, DefaultRootWindow(display), name);
    if (target == 0) {
        std::fprintf(stderr, "send_close: no window named %s\n", name);
        XCloseDisplay(display);
        return 1;
    }
    if (destroy) {
        XDestroyWindow(display, target);
        XSync(display, False);
        XCloseDisplay(display);
        std::printf("0x%lx\n", static_cast<unsigned long>(target));
        return 0;
    }
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, target, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("0x%lx\n", static_cast<unsigned long>(target));
    return 0;
}
