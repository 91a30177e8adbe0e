#include "support/log.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/paths.h"

std::string logPath;
std::ofstream logStream;

// The log is opened through a descriptor, so that a symbolic link or a pipe
// planted under its name is refused rather than followed or waited on, and
// the stream then takes that very file over through /proc.
void openLog() {
    logPath = logDir + "log.txt";
    const int fd =
        open(logPath.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        logStream.setstate(std::ios::failbit);
        return;
    }
    struct stat file = {};
    if (fstat(fd, &file) == 0 && S_ISREG(file.st_mode))
        logStream.open("/proc/self/fd/" + std::to_string(fd), std::ios::out | std::ios::trunc);
    else
        logStream.setstate(std::ios::failbit);
    close(fd);
    // Each piece reaches the file at once: a run that is killed or hangs
    // still leaves everything it logged.
    logStream << std::unitbuf;
}
