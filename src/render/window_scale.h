// How large the game's window is on a desktop that scales its windows, as
// a 3840x2160 laptop at 200 % does: the game's own size times the
// desktop's scale, cut down to what the monitor holding it leaves room
// for. Only the window grows; the game keeps its own 800x600 pixels and
// fullscreen's letterbox scales them into it. Pure: what the X server and
// the environment say comes in as values.
#pragma once

#include <cstddef>
#include <vector>

#include "render/monitors.h"

// What the player and the desktop say about the scale; null or 0 where
// they say nothing. Each is outside input: a value that is not a plain
// decimal number, or one beyond the largest scale, counts as unsaid.
struct ScaleSources {
    const char* playerScale; // KALMORA_SCALE: the player's own word, over every other
    const char* resources;   // the X resources (RESOURCE_MANAGER): Xft.dpi
    const char* gdkScale;    // GDK_SCALE
    int xsettingsScale;      // XSETTINGS' Gdk/WindowScalingFactor (Xfce sets only this)
    // WAYLAND_DISPLAY set: the game is shown through XWayland.
    bool waylandSession;
    // SDL12COMPAT_WINDOW_SCALING, read only on sdl12-compat: set, the library
    // makes the window larger than the mode asked and scales the picture
    // into it itself.
    const char* libraryScaling;
};

// Beyond any desktop's setting; a larger value is taken for a mistake.
const double largestScale = 8.0;

// 1 when the library scales the window; else the player's scale when given; else Xft.dpi / 96, else
// GDK_SCALE (not in a Wayland session, where it sets the density of a client's pixels, not its
// size); and when that leaves 1 or less, the XSETTINGS factor. Never below 1: the window is never
// smaller than the game's own size.
double desktopScale(const ScaleSources& sources);

struct WindowSize {
    int width;
    int height;
};

// The game's size times `scale`, in the picture's exact 4:3 shape; where
// that does not fit `room`, the largest such size that does, though never
// less than the game's own size. At a scale of 1 it is the game's own size.
WindowSize scaledWindowSize(double scale, const ScreenArea& room);

// The border and title bar a window manager puts around a window, in
// pixels on each side.
struct FrameExtents {
    int left;
    int right;
    int top;
    int bottom;
};

// Where the window's inside may spread: the monitor holding `window`
// (chooseMonitor; the whole `screen` without any monitors known), within
// the desktop's work area (empty when the window manager publishes none),
// less the window's frame. The whole monitor when the work area leaves
// none of it; a frame that would take half the room or more, or a
// negative one, is not believed.
ScreenArea roomForWindow(const std::vector<Monitor>& monitors, const ScreenArea& screen,
                         const ScreenArea& window, const ScreenArea& workArea,
                         const FrameExtents& frame);

// Gdk/WindowScalingFactor from an XSETTINGS manager's _XSETTINGS_SETTINGS
// property; 0 when it is not there or the bytes are malformed.
int xsettingsWindowScale(const unsigned char* bytes, std::size_t size);
