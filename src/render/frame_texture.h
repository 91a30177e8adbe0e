// The game's whole current picture, screenWidth by screenHeight, kept in
// one texture. Frames are painted at the game's own size, where only what
// changed needs painting, and copied in; the window is redrawn from the
// texture, scaled into the letterbox, wherever it must change. Since the
// texture always holds the whole frame, nothing depends on what a buffer
// swap leaves in the back buffer.
#pragma once

#include "render/letterbox.h"

// The texture of a new context; the old one went with its context. A padded
// texture starts black, one of the picture's own size without pixels, as
// the first frame overwrites it all.
void makeFrameTexture();

// Copies the game pixels `game` (from the top-left) into the texture from
// the back buffer, where they were painted with their bottom-left corner
// at (x, y), as OpenGL counts.
void copyIntoFrame(const PixelRect& game, int x, int y);

// Redraws the surface pixels `rect` (from the top-left) from the texture:
// the picture scaled into the letterbox, the bars black. Leaves the
// viewport on the letterbox.
void redrawFromFrame(const PixelRect& rect);
