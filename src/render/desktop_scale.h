// The size a new window is made at: what the player, the desktop's
// settings and the monitor holding the window say, asked afresh for each
// window (window_scale.h has the rules).
#pragma once

#include "render/window_scale.h"

// The game's own size where the desktop scales windows itself (SDL drawing
// through another driver than X11, such as sdl12-compat's Wayland one) or
// says nothing. Call it while the window to be replaced is still there, to
// tell which monitor holds it.
WindowSize askWindowSize();
