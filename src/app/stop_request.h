// How a stop signal ends the game. SIGTERM, SIGINT and SIGHUP ask: they set
// stopSignalled, and start-up and the main loop end on it as on a close
// request. A call that never returns (an X server that accepts and never
// answers, or one that was stopped) would hold that forever, so a timer
// armed by the first signal ends the game with status 0 from its own
// signal handler a short bound later, after a last line in the log saying
// the stop was forced and what the game was waiting on; a second stop
// signal does the same at once. Everything the game keeps is on disk by
// then: the log line by line, opt.dat whole or not yet replaced, and a
// save in progress is let finish first, within a grace of its own.
#pragma once

// Installed before SDL starts: SDL leaves alone a signal that already has a
// handler.
void catchStopSignals();

// What the main thread is about to wait on, as the forced stop's line names
// it ("the X server to open the window"); nullptr once the wait is over.
// The text must live for the whole run (a literal).
void markWaiting(const char* what);

// Set while opt.dat is being written and renamed into place. The end of a
// save that a forced stop waited for ends the game.
void markSaving(bool saving);
