// Input pushed into SDL's queue the way the X server would put it there.
// A full queue (SDL 1.2 holds 128 events) is a fault of the caller, so it
// stops the program rather than lose an event quietly.
#pragma once

#include "SDL.h"

void pushMotion(int x, int y);
// The press carries coordinates of its own, which the screens must not read.
void pushPress(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void pushRelease(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void pushKey(Uint8 type, SDLKey key);
void pushQuit();
