// Notices a fullscreen display coming back after it lost focus, so the main
// loop can rebuild the video mode (X servers may drop our GL context then).
#pragma once

extern int focusState;        // 0 armed, 1 fully active, 2 focus lost
extern int focusWatchEnabled; // the watcher runs only while this is exactly 1

// Reads SDL's application state; tests replace it to drive the watcher.
extern int (*readAppState)();

// 1 in the call that sees full focus again after it was lost, else 0.
int checkFocusRegained();
