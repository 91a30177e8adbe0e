// The two XRandR calls the game makes, forwarded to libXrandr opened on the
// first of them (support/late_library.h): they are made only when fullscreen
// is asked for, to find the monitors of the desktop.
#include <X11/extensions/Xrandr.h>

#include "support/late_library.h"

namespace {
LateLibrary randr = {"libXrandr.so.2", {}, {nullptr}, {}};
} // namespace

extern "C" {
XRRMonitorInfo* XRRGetMonitors(Display* dpy, Window window, Bool get_active, int* nmonitors) {
    LATE_FUNCTION(randr, XRRGetMonitors);
    if (real != nullptr)
        return real(dpy, window, get_active, nmonitors);
    *nmonitors = 0;
    return nullptr;
}

void XRRFreeMonitors(XRRMonitorInfo* monitors) {
    LATE_FUNCTION(randr, XRRFreeMonitors);
    if (real != nullptr)
        real(monitors);
}
}
