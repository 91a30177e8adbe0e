// Which monitor fullscreen covers on a desktop of several, and whether a
// fullscreen display still fills it after the screen or its monitors
// changed. Pure arithmetic over rectangles, no SDL or X.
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

struct FullscreenPlace {
    // false: one monitor as large as the screen, or none known; SDL's
    // fullscreen then.
    bool oneOfSeveral;
    ScreenArea area; // the monitor chosen, or else the whole screen
};

// Where fullscreen goes on `screen` (the root window's area) for a window
// at `window`: the monitor chooseMonitor picks when there are several, or
// when the only one leaves part of the screen uncovered.
FullscreenPlace placeFullscreen(const std::vector<Monitor>& monitors, const ScreenArea& screen,
                                const ScreenArea& window);

// A fullscreen display as a change of the screen left it: where it is
// shown (its window's place, at its surface's size) and where it belongs.
struct ScreenFit {
    ScreenArea shown;
    ScreenArea place;
};

// True when a display must be rebuilt after the screen (the root window's
// area) or its monitors changed: a fullscreen one shown anywhere but where
// placeFullscreen puts it now. A rebuild that left it where it was is not
// asked for again until the fit changes, so a place the display cannot
// take costs one rebuild, not one per change; `asked` keeps the fit of the
// last one asked for.
bool rebuildForScreen(bool fullscreen, const std::vector<Monitor>& monitors,
                      const ScreenArea& screen, const ScreenArea& shown, ScreenFit& asked);
