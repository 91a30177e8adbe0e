// The plain-text log of the latest run. Writers append pieces of a line with
// operator<<; each piece is written out at once.
#pragma once

#include <fstream>
#include <string>

extern std::string logPath;
extern std::ofstream logStream;

// Opens logDir + "log.txt", emptying it. Only a regular file is written:
// a symbolic link, a pipe or a folder under that name, like a failed open,
// leaves the stream failed, so later writes are dropped and the game runs on
// without a log.
void openLog();
