// The plain way to paint a frame, which the game's batches must match
// pixel for pixel: each quad by its own OpenGL calls, translated to its
// bottom-left corner and turned about it.
#pragma once

// Clears the back buffer and paints the described frame (render/present.h)
// quad by quad.
void paintQuadByQuad();
