// Start-up, the fixed-rate main loop and shutdown.
#pragma once

// Set at start-up and again with every display rebuild.
const char* const windowCaption = "Kalmora";

// Everything before the first tick, in its fixed order. programPath is the
// executable's path, whose folder holds the media. False when no window
// could be opened; the game then cannot run.
bool startUp(const char* programPath);
// Shows the frame the last tick (or start-up) described
// (presentDisplayList); tests replace it to give a paint a cost on their
// stand-in clock, or to see what has started by the first frame.
extern bool (*presentFrame)();

// Opens the display anew, in fullscreen (1) or a window (0), reloads every
// asset into it and takes the pointer's place there: a new window gets no
// motion while the pointer rests over it. False when no display could be
// had; the main loop then ends.
bool rebuildDisplay(int fullscreen);

// One tick: the screen handlers in the order intro, game, gameover, credits,
// options, so a switch to a later screen runs that screen in the same tick;
// then the sound device and the focus and screen watchers, with a rebuild
// of the display when either watcher calls for one. It presents nothing.
void runTick();
// Ticks at the pace of app/tick_schedule.h (runAtFixedRate), presenting
// after the ticks that were due and then taking one step of the loading,
// until `running` is cleared, SIGTERM, SIGINT or SIGHUP arrives, or the
// window is lost for good.
void runMainLoop();
// False when the sound device did not close in time: the process must then
// end without SDL's own clean-up (_exit).
bool shutDown();

// The whole program; returns the exit status: 0, or 1 when there was no
// display to play on.
int runKalmora(int argc, char** argv);
