// The window, its OpenGL context and SDL's video subsystem.
#pragma once

#include "render/letterbox.h"

// The video surface SDL gave: the window, at the desktop's scale
// (render/window_scale.h), or in fullscreen the whole screen at the
// desktop's own resolution. The game's picture fills the largest
// centred part of it that keeps the picture's shape (gameArea).
extern int surfaceWidth;
extern int surfaceHeight;

// Opens the window, then SDL's video subsystem. False when no window can be
// had (no display, or one that cannot be reached): the reason is then logged
// and written to stderr, and nothing else is set up. Drawing into a new
// window's context needs present.h's displayRebuilt first.
bool initDisplay(const char* caption, int fullscreen);
// Rebuilds the window in the given mode, or in a window when fullscreen
// cannot be had. False, with the reason logged and on stderr, when neither
// can. The new context, as a new window's, needs displayRebuilt.
bool resetVideoMode(const char* caption, int fullscreen);

// Where the game's screenWidth by screenHeight picture lies on the surface.
Letterbox gameArea();
// A pointer position on the surface, in the game's own pixels; unchanged in
// a window of the game's own size.
GamePoint pointerInGame(int x, int y);
// Where the pointer rests, in the game's own pixels; false when it is not
// over the window. SDL knows the place as soon as the window is mapped,
// before any motion.
bool restingPointer(GamePoint& place);
union SDL_Event;
// True for the event that tells of the window's destruction by another
// program; the game then ends as on a close request.
bool destroysWindow(const SDL_Event& event);
// Set once such an event has been seen: the window is not closed again at
// the end.
extern bool windowDestroyed;

// True while a video surface exists; without one SDL 1.2 crashes on a
// buffer swap, so presenting skips it.
bool displayUsable();
