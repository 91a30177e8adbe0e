// Where fullscreen goes on the desktop of the game's X display. On a
// desktop of several monitors it covers one of them (render/monitors.h),
// as a borderless window of that monitor's size at its place; SDL's own
// fullscreen would take the whole desktop, across every monitor.
#pragma once

#include "render/monitors.h"

struct FullscreenPlace {
    bool oneOfSeveral; // false: one monitor, or none known; SDL's fullscreen then
    ScreenArea area;   // the monitor chosen, when oneOfSeveral
};

// Asks the X server for its monitors (XRandR) and for where the game's
// window is while it has one. Call it before the window is shut.
FullscreenPlace findFullscreenPlace();
