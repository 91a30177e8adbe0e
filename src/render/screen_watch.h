// Notices a change of the screen or its monitors (a new resolution, a
// monitor removed as when a laptop leaves its dock) while the display is
// fullscreen, so the main loop can rebuild it on the monitor that now holds
// it, at that monitor's size. SDL 1.2 tells of no such change; the X server
// tells every client that asks by a ConfigureNotify of the root window, for
// a new screen size and for a monitor set or removed alike.
#pragma once

// True in the call that finds a fullscreen display no longer filling the
// monitor it belongs on (render/monitors.h, rebuildForScreen). Reads the
// server's notices on a connection of its own, without waiting: a call
// with nothing new costs no round trip to the server.
bool checkScreenChanged();
