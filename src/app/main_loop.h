// Start-up, the fixed-rate main loop and shutdown.
#pragma once

// Set at start-up and again with every display rebuild.
const char* const windowCaption = "Kalmora";

// Everything before the first tick, in its fixed order. programPath is the
// executable's path, whose folder holds the media. False when no window
// could be opened; the game then cannot run.
bool startUp(const char* programPath);
// Paints and swaps the frame a tick (or start-up) described
// (presentDisplayList); tests replace it to give a paint a cost on their
// stand-in clock, or to see what has started by the first frame.
extern bool (*presentFrame)();

// One tick: the screen handlers in the order intro, game, gameover, credits,
// options, so a switch to a later screen runs that screen in the same tick;
// then the buffer swap, unless the loop is behind its schedule (presentDue),
// and the focus watcher.
void runTick();
// Ticks at the pace of app/tick_schedule.h until `running` is cleared,
// SIGTERM, SIGINT or SIGHUP arrives, or the window is lost for good. Ticks
// that fall due during a short stall run back to back afterwards; after a
// long one the schedule starts again from the clock.
void runMainLoop();
// False when the sound device did not close in time: the process must then
// end without SDL's own clean-up (_exit).
bool shutDown();

// The whole program; returns the exit status: 0, or 1 when there was no
// display to play on.
int runKalmora(int argc, char** argv);
