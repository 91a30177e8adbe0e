// Showing part of the back buffer: GLX_MESA_copy_sub_buffer copies a
// rectangle of it to the window, where a swap would show all of it.
#pragma once

#include "render/letterbox.h"

// Looks the copy up for the context just taken up; none when the GL does
// not offer it.
void lookUpSubBuffer();

// Whether the copy was found and the window has the surface's size: a
// window manager may have made it smaller, and a copy reaching beyond the
// window is an X error.
bool subBufferAvailable();

// Copies the surface pixels `rect` (from the top-left) of the back buffer
// to the window.
void showSubBuffer(const PixelRect& rect);
