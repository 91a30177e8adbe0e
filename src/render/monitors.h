// Which monitor fullscreen covers on a desktop of several: the one that
// holds the window, or the primary one when there is no window yet. Pure
// arithmetic over rectangles, no SDL or X.
#pragma once

#include <vector>

// In root-window pixels.
struct ScreenArea {
    int x;
    int y;
    int width;
    int height;
};

struct Monitor {
    ScreenArea area;
    bool primary;
};

// The index of the monitor sharing the most pixels with the window (the
// first of equals); without a window (an empty area), or with one on no
// monitor, the primary one, else the first. A monitor that holds a smaller
// one whole spans several and is never chosen. -1 when there are none.
int chooseMonitor(const std::vector<Monitor>& monitors, const ScreenArea& window);
