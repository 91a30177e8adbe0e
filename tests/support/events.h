// Input pushed into SDL's queue the way the X server would put it there.
// A full queue (SDL 1.2 holds 128 events) is a fault of the caller, so it
// stops the program rather than lose an event quietly.
#pragma once

#include "SDL.h"

struct Point {
    int x;
    int y;
};
// The middle of play-area cell (column, row), both 0..11, as drawn; the
// pointer there picks that cell.
Point cellCentre(int column, int row);

void pushMotion(int x, int y);
void pushMotion(Point point);
// The press carries coordinates of its own, which the screens must not read.
void pushPress(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void pushPress(Point point);
void pushRelease(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void pushKey(Uint8 type, SDLKey key);
void pushQuit();
