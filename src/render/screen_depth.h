// Screens the classic SDL 1.2 library cannot set up a window on.
#pragma once

#include <string>

// The screen of the display DISPLAY names, as the X server has it at
// start-up; zeros when there is no display to ask (the display set-up then
// says so itself).
struct ScreenAsked {
    int depth;        // bits a pixel
    long long pixels; // width times height
};
ScreenAsked askScreen();

// Why a screen of `depth` bits cannot be played on with the SDL 1.2
// library in use ("" when it can, or for a depth of 0). The classic library
// crashes on a screen deeper than 24 bits; sdl12-compat plays there.
std::string refusalOfScreenDepth(int depth);
