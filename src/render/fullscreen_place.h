// Where fullscreen goes on the desktop of the game's X display. On a
// desktop of several monitors it covers one of them (render/monitors.h),
// as a borderless window of that monitor's size at its place; SDL's own
// fullscreen would take the whole desktop, across every monitor.
#pragma once

#include <X11/Xlib.h>
#include <vector>

#include "render/monitors.h"

// Asks the X server for its monitors (XRandR) and for where the game's
// window is while it has one. Call it before the window is shut.
FullscreenPlace findFullscreenPlace();

// Whether SDL draws through its X11 driver. On Wayland, where sdl12-compat
// draws natively, there is no X connection to borrow, the compositor scales
// windows itself, and the context is EGL's: a look-up of a glX name may find
// a stub that does nothing.
bool drawingThroughX11();

// SDL's connection to the X server and the game's window there; before the
// first window SDL may have none to lend, and `own` is then a connection
// of the caller's, which returnGameDisplay closes. No display at all when
// SDL draws through another driver or the server cannot be reached.
struct GameDisplay {
    Display* display;
    Window window;
    Display* own;
};
GameDisplay borrowGameDisplay();
void returnGameDisplay(const GameDisplay& borrowed);

// What that asks, over any connection to the server; each is a round trip.
// The monitors, none without libXrandr.
std::vector<Monitor> askMonitors(Display* display);
// A window's or buffer's size as the server has it now, at (0, 0); an empty
// area when the server does not know it.
ScreenArea drawableSize(Display* display, Drawable drawable);
// The root window's area, at the size the server has now: Xlib's own
// figure is the one it had when the connection opened.
ScreenArea rootArea(Display* display);
// A window's place on the root window; an empty area without one.
ScreenArea windowArea(Display* display, Window window);
