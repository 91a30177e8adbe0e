// Start-up, the fixed-rate main loop and shutdown.
#pragma once

// Set at start-up and again with every display rebuild.
const char* const windowCaption = "Kalmora";

// Everything before the first tick, in its fixed order.
void startUp(const char* programPath);
// One tick: the screen handlers in the order intro, game, gameover, credits,
// options, so a switch to a later screen runs that screen in the same tick;
// then the buffer swap and the focus watcher.
void runTick();
// Ticks every 11 ms until `running` is cleared. Ticks that fall due during a
// stall run back to back afterwards; none is skipped.
void runMainLoop();
void shutDown();

// The whole program; returns the exit status, always 0.
int runKalmora(int argc, char** argv);
