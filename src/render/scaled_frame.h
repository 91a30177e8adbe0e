// Fullscreen on a screen larger than the game: the frame is painted at the
// game's own size into a corner of the back buffer, copied into a texture
// and drawn scaled into the letterbox as one quad. Each layer of the frame
// is then rasterised over 800 x 600 pixels rather than over the screen, and
// only the single scaled quad costs what the screen's size does.
#pragma once

// True when the frame is to be scaled: the viewport is the game's own size
// in the bottom-left corner, and that corner is cleared. False for a
// window, or a screen too small to hold the picture at its own size, where
// the frame is painted straight into the letterbox as before.
bool beginScaledFrame();
// Copies the corner into the texture, blackens the bars and
// draws the copy into the letterbox. Leaves the viewport on the letterbox.
void finishScaledFrame();
