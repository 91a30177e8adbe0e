#include "support/log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

#include "support/paths.h"
#include "support/write_all.h"

std::string logPath;

namespace {
// Read by the signal handlers too, on whichever thread they run: atomic,
// and lock-free to be safe there.
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");
static_assert(std::atomic<bool>::is_always_lock_free, "used in a signal handler");
// The log file's descriptor; -1 while its lines go to the terminal.
std::atomic<int> logFile{-1};
// Whether the last byte written, to the file or the terminal, ended a line.
std::atomic<bool> atLineStart{true};

// On the terminal each line starts with the game's name, as its other
// messages there do.
void writeToTerminal(const char* bytes, std::size_t size) {
    while (size > 0) {
        if (atLineStart)
            writeAll(STDERR_FILENO, "kalmora: ", 9);
        const void* newline = std::memchr(bytes, '\n', size);
        const std::size_t line =
            newline != nullptr ? static_cast<const char*>(newline) - bytes + 1 : size;
        writeAll(STDERR_FILENO, bytes, line);
        atLineStart = bytes[line - 1] == '\n';
        bytes += line;
        size -= line;
    }
}

void sendLinesToTerminal(const std::string& notice) {
    const int fd = logFile.exchange(-1);
    if (fd >= 0)
        close(fd);
    atLineStart = true;
    writeToTerminal(notice.data(), notice.size());
    writeToTerminal("\n", 1);
}

void writePiece(const char* bytes, std::size_t size) {
    if (size == 0)
        return;
    const int fd = logFile;
    if (fd >= 0) {
        if (writeAll(fd, bytes, size)) {
            atLineStart = bytes[size - 1] == '\n';
            return;
        }
        const int failure = errno;
        sendLinesToTerminal("The log cannot take more (" + logPath + ": " + std::strerror(failure) +
                            "): the rest is written here");
    }
    writeToTerminal(bytes, size);
}

// The log stream's buffer, with no room of its own: every piece the stream
// is given, a character or a whole text, is written as it comes.
class PieceWriter : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char byte = traits_type::to_char_type(c);
            writePiece(&byte, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize size) override {
        writePiece(bytes, static_cast<std::size_t>(size));
        return size;
    }
};
PieceWriter pieceWriter;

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

std::ostream logStream(&pieceWriter);

void openLog() {
    const int earlier = logFile.exchange(-1);
    if (earlier >= 0)
        close(earlier);
    atLineStart = true;
    logPath = logDir + "log.txt";
    const std::string failure = openLogFile();
    if (!failure.empty())
        sendLinesToTerminal("The log is not kept (" + logPath + ": " + failure +
                            "): what it would hold is written here");
}

void logAndTell(const std::string& message) {
    logStream << message << "\n";
    if (logFile >= 0)
        std::fprintf(stderr, "kalmora: %s\n", message.c_str());
}

void logLineFromSignalHandler(const char* line) {
    const int fd = logFile;
    const std::size_t size = std::strlen(line);
    if (fd >= 0) {
        if ((atLineStart || writeAll(fd, "\n", 1)) && writeAll(fd, line, size) &&
            writeAll(fd, "\n", 1))
            return;
    } else if (!atLineStart) {
        writeAll(STDERR_FILENO, "\n", 1);
    }
    atLineStart = true;
    writeToTerminal(line, size);
    writeToTerminal("\n", 1);
}
