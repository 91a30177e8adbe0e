// The window, its OpenGL context and SDL's video subsystem.
#pragma once

extern int screenWidth; // as requested at start-up; the unit of sprite layout
extern int screenHeight;

// Counts video modes set so far; a texture made under one number is gone
// once the number changes, because the rebuild destroyed its context.
extern unsigned displayGeneration;

void initDisplay(const char* caption, int width, int height, int fullscreen);
void resetVideoMode(const char* caption, int fullscreen);

// True while a video surface exists; without one SDL 1.2 crashes on a
// buffer swap, so the main loop skips it.
bool displayUsable();
