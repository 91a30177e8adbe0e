// How every screen reads its one event a tick.
#pragma once

#include "SDL.h"

// Polls one event into lastEvent; false when none is pending. Pointer
// motion queued right behind a motion event is taken with it, so lastEvent
// then holds the latest of them.
bool pollEvent();
bool isLeftPress(const SDL_Event& event);

// The input convention of most screens: polls one event; a window close
// stops the loop and motion moves the recorded pointer. True when the event
// is a left-button press, which the screen then places at mouseX, mouseY.
bool pollClick();

// A new window, at start-up or after a display rebuild, gets no motion while
// the pointer rests over it: the pointer's place is taken as mouseX, mouseY
// then, so the highlight and the next click are where the pointer is. A
// pointer outside the window leaves them alone.
void takePointerPlace();
