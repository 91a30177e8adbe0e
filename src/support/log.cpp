#include "support/log.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ext/stdio_sync_filebuf.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "support/paths.h"
#include "support/write_all.h"

std::string logPath;
std::ofstream logStream;

namespace {
// The log file's descriptor; -1 while its lines go to the terminal. Read
// by the signal handlers too.
volatile std::sig_atomic_t logFile = -1;
// Whether the last byte written, to the file or the terminal, ended a line.
volatile std::sig_atomic_t atLineStart = 1;

// The stream writes through a stdio file of its own whose writer is
// writePiece: unbuffered, so every piece is written as it comes.
FILE* pieces = nullptr;
std::unique_ptr<__gnu_cxx::stdio_sync_filebuf<char>> piecesBuffer;

// On the terminal each line starts with the game's name, as its other
// messages there do.
void writeToTerminal(const char* bytes, std::size_t size) {
    while (size > 0) {
        if (atLineStart != 0)
            writeAll(STDERR_FILENO, "kalmora: ", 9);
        const void* newline = std::memchr(bytes, '\n', size);
        const std::size_t line =
            newline != nullptr ? static_cast<const char*>(newline) - bytes + 1 : size;
        writeAll(STDERR_FILENO, bytes, line);
        atLineStart = bytes[line - 1] == '\n' ? 1 : 0;
        bytes += line;
        size -= line;
    }
}

void sendLinesToTerminal(const std::string& notice) {
    const int fd = logFile;
    logFile = -1;
    if (fd >= 0)
        close(fd);
    atLineStart = 1;
    writeToTerminal(notice.data(), notice.size());
    writeToTerminal("\n", 1);
}

ssize_t writePiece(void*, const char* bytes, std::size_t size) {
    if (size == 0)
        return 0;
    if (logFile >= 0) {
        if (writeAll(logFile, bytes, size)) {
            atLineStart = bytes[size - 1] == '\n' ? 1 : 0;
            return static_cast<ssize_t>(size);
        }
        const int failure = errno;
        sendLinesToTerminal("The log cannot take more (" + logPath + ": " + std::strerror(failure) +
                            "): the rest is written here");
    }
    writeToTerminal(bytes, size);
    return static_cast<ssize_t>(size);
}

void closeLog() {
    // The stream's own buffer again, should the stream be used without a
    // log (a test).
    static_cast<std::ostream&>(logStream).rdbuf(logStream.rdbuf());
    piecesBuffer.reset();
    if (pieces != nullptr)
        std::fclose(pieces);
    pieces = nullptr;
    if (logFile >= 0)
        close(logFile);
    logFile = -1;
    atLineStart = 1;
}

// Opened through a descriptor, so that a symbolic link or a pipe planted
// under the log's name is refused rather than followed or waited on.
// Appending, so that a line from a signal handler lands after the rest.
std::string openLogFile() {
    const int fd = open(logPath.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::strerror(errno);
    struct stat file = {};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        close(fd);
        return "not a regular file";
    }
    if (ftruncate(fd, 0) != 0) {
        const int failure = errno;
        close(fd);
        return std::strerror(failure);
    }
    logFile = fd;
    return "";
}
} // namespace

void openLog() {
    closeLog();
    logPath = logDir + "log.txt";
    const std::string failure = openLogFile();
    if (!failure.empty())
        sendLinesToTerminal("The log is not kept (" + logPath + ": " + failure +
                            "): what it would hold is written here");
    pieces = fopencookie(nullptr, "w", {nullptr, writePiece, nullptr, nullptr});
    if (pieces == nullptr)
        return;
    std::setvbuf(pieces, nullptr, _IONBF, 0);
    piecesBuffer = std::make_unique<__gnu_cxx::stdio_sync_filebuf<char>>(pieces);
    static_cast<std::ostream&>(logStream).rdbuf(piecesBuffer.get());
}

void logAndTell(const std::string& message) {
    logStream << message << "\n";
    if (pieces == nullptr || logFile >= 0)
        std::fprintf(stderr, "kalmora: %s\n", message.c_str());
}

void logLineFromSignalHandler(const char* line) {
    const int fd = logFile;
    const std::size_t size = std::strlen(line);
    if (fd >= 0) {
        if ((atLineStart != 0 || writeAll(fd, "\n", 1)) && writeAll(fd, line, size) &&
            writeAll(fd, "\n", 1))
            return;
    } else if (atLineStart == 0) {
        writeAll(STDERR_FILENO, "\n", 1);
    }
    atLineStart = 1;
    writeToTerminal(line, size);
    writeToTerminal("\n", 1);
}
