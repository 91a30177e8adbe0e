// Fullscreen on a screen larger than the game: the frame is painted at the
// game's own size into a corner of the back buffer, copied into a texture
// and drawn scaled into the letterbox as one quad, when that rasterises
// fewer pixels than painting every layer at the screen's size would.
#pragma once

#include "render/display_list.h"

// True when the frame is to be scaled: the viewport is the game's own size
// in the bottom-left corner, and that corner is cleared. False for a
// window, a screen too small to hold the picture at its own size, or a
// frame whose layers cover too little for scaling to pay; it is then
// painted straight into the letterbox.
bool beginScaledFrame(const DisplayList& list);
// Copies the corner into the texture, blackens the bars and
// draws the copy into the letterbox. Leaves the viewport on the letterbox.
void finishScaledFrame();
