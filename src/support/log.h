// The plain-text log of the latest run. Writers append pieces of a line with
// operator<<; each piece reaches the file at once, so a run that is killed
// or hangs still leaves everything it logged. What the file cannot take,
// because it could not be opened or a write failed (a full disk), goes to
// the terminal instead, after a line saying why: a failure the log would
// name is never said nowhere. Until the log is opened its lines go there too.
#pragma once

#include <ostream>
#include <string>

extern std::string logPath;
extern std::ostream logStream;

// Opens logDir + "log.txt", emptying it. Only a regular file is written: a
// symbolic link, a pipe or a folder under that name, like a failed open,
// sends the lines to the terminal.
void openLog();

// A line for the player, who may not look in the log: written there and on
// the terminal, once when the log's lines go to the terminal already.
void logAndTell(const std::string& message);

// Appends a whole line from a signal handler, with nothing but calls safe
// there, whatever the main thread was doing: a line it left unfinished is
// ended first.
void logLineFromSignalHandler(const char* line);
