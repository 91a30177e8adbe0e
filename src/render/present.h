// The frame a screen is describing and the frame the window shows. drawSprite
// only records quads; once a tick, presentFrame paints and swaps when the
// window would otherwise show something else than the frame just described.
#pragma once

#include <cstdint>

#include "render/frame_list.h"

extern FrameList* describedFrame; // where drawSprite records its quads

// Every sprite lies on this plane of the projection set by the display.
const float spritePlaneZ = -1.81f;

// A new, empty frame: blending on, colour opaque white.
void startFrame();
// The colour the next quads modulate their textures with (a fading page).
void setDrawColour(float red, float green, float blue, float alpha);

// The window lost what it showed (uncovered, activated, pictures reloaded):
// the next present paints whatever the frame is.
void invalidateWindow();

// Clears the back buffer and paints the described frame into it.
void paintFrame();
// Paints and swaps the described frame unless the window already shows
// it; paints nothing while the window is iconified or has no video surface.
// True when it painted and swapped.
bool presentFrame();
