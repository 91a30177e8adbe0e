// Showing part of the back buffer: GLX_MESA_copy_sub_buffer copies a
// rectangle of it to the window and leaves the back buffer as it was, so
// the next frame needs painting only where it differs.
#pragma once

// Whether the current context offers it (asked once per display) and the
// window has the surface's size: a window manager may have made it
// smaller, and a copy reaching beyond the window is an X error.
bool subBufferAvailable();

// Copies the rectangle (surface pixels, from the bottom-left corner as
// OpenGL counts them) of the back buffer to the window.
void showSubBuffer(int x, int y, int width, int height);
