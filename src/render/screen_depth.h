// Screens the classic SDL 1.2 library cannot set up a window on.
#pragma once

#include <string>

// Why the display named by DISPLAY cannot be played on with the SDL 1.2
// library in use ("" when it can, or when there is no display to ask: the
// display set-up then says so itself). The classic library crashes on a
// screen deeper than 24 bits; sdl12-compat plays there.
std::string refusalOfScreenDepth();
