// The plain-text log of the latest run. Writers append pieces of a line with
// operator<< and never flush: the stream writes itself out when it fills and
// at process exit.
#pragma once

#include <fstream>
#include <string>

extern std::string logPath;
extern std::ofstream logStream;

// Opens logDir + "log.txt", emptying it. A failed open leaves the stream
// failed, so later writes are dropped and the game runs on without a log.
void openLog();
