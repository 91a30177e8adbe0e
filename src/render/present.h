// The frame a screen is describing and the frame the window shows. drawSprite
// only records quads; once the ticks that were due have run, the main loop
// calls presentDisplayList, which paints what changed and shows it when the
// window would otherwise show something else than the frame described last.
#pragma once

#include <cstdint>

#include "render/display_list.h"

extern DisplayList* describedList; // where drawSprite records its quads

// Every sprite lies on this plane of the projection displayRebuilt sets.
const float spritePlaneZ = -1.81f;

// A new frame, to be described whole from an empty display list: blending
// on, colour opaque white.
void beginFrame();
// The colour the next quads modulate their textures with (a fading page).
void setDrawColour(float red, float green, float blue, float alpha);

// The window lost what it showed (uncovered, activated, pictures reloaded):
// the next present paints whatever the frame is.
void invalidateWindow();

// A software OpenGL spends several milliseconds on the first quad it draws,
// compiling the code that draws it. One unseen quad, drawn as frames are,
// gets that done at a moment of the caller's choosing: at start-up, while
// the menu's pictures are read. It writes no pixel.
void prepareDrawing();

// A new OpenGL context came with the display just opened or rebuilt
// (display.h): sets the state that stays for the context's life and makes
// or finds again what belongs to it; the next present paints the whole
// frame.
void displayRebuilt();

// Shows the described frame unless the window already shows it: paints
// what changed at the game's size, then shows it on the window (present.cpp
// tells how). Shows nothing while the window is iconified or has no video
// surface. True when it painted.
bool presentDisplayList();
