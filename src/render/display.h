// The window, its OpenGL context and SDL's video subsystem.
#pragma once

extern int screenWidth; // as requested at start-up; the unit of sprite layout
extern int screenHeight;

// Counts video modes set so far; a texture made under one number is gone
// once the number changes, because the rebuild destroyed its context.
extern unsigned displayGeneration;

// Opens the window, then SDL's subsystems and the mixer. False when no
// window can be had (no display, or one that cannot be reached): the reason
// is then logged and written to stderr, and nothing else is set up.
bool initDisplay(const char* caption, int width, int height, int fullscreen);
// Rebuilds the window in the given mode, or in a window when fullscreen
// cannot be had. False, with the reason logged and on stderr, when neither
// can.
bool resetVideoMode(const char* caption, int fullscreen);

union SDL_Event;
// True for the event that tells of the window's destruction by another
// program; the game then ends as on a close request.
bool destroysWindow(const SDL_Event& event);

// True while a video surface exists; without one SDL 1.2 crashes on a
// buffer swap, so the main loop skips it.
bool displayUsable();
