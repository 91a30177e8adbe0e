#include "support/log.h"

#include "support/paths.h"

std::string logPath;
std::ofstream logStream;

void openLog() {
    logPath = logDir + "log.txt";
    logStream.open(logPath.c_str(), std::ios::out | std::ios::trunc);
}
