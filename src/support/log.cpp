#include "support/log.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/paths.h"

std::string logPath;
std::ofstream logStream;

namespace {
// Without /proc the stream writes through the descriptor itself.
std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> descriptorBuffer;
} // namespace

// The log is opened through a descriptor, so that a symbolic link or a pipe
// planted under its name is refused rather than followed or waited on, and
// the stream then takes that very file over through /proc, or through the
// descriptor where there is no /proc.
void openLog() {
    // The stream's own buffer again, should an earlier open have lent it one.
    static_cast<std::ostream&>(logStream).rdbuf(logStream.rdbuf());
    logPath = logDir + "log.txt";
    const int fd =
        open(logPath.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        logStream.setstate(std::ios::failbit);
        return;
    }
    struct stat file = {};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        logStream.setstate(std::ios::failbit);
        close(fd);
        return;
    }
    logStream.open(procSelf + "fd/" + std::to_string(fd), std::ios::out | std::ios::trunc);
    if (logStream.is_open() || ftruncate(fd, 0) != 0) {
        close(fd);
    } else {
        descriptorBuffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::out);
        static_cast<std::ostream&>(logStream).rdbuf(descriptorBuffer.get());
    }
    // Each piece reaches the file at once: a run that is killed or hangs
    // still leaves everything it logged.
    logStream << std::unitbuf;
}
