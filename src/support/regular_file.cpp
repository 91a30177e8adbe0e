/*
 * Opens and reads files by descriptor, turning away whatever is not a regular file.
 */
#include "support/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openRegularFile(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat file = {};
    // Asks the descriptor, not the path, so the file checked is the one that will be read.
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool isRegularFile(const std::string& path) {
    struct stat file = {};
    return stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

int64_t fileSize(int fd) {
    struct stat file = {};
    return fstat(fd, &file) == 0 ? static_cast<int64_t>(file.st_size) : 0;
}

std::string readAt(int fd, int64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    const ssize_t got = offset >= 0 ? pread(fd, bytes.data(), count, offset) : -1;
    // Cuts the buffer to what arrived: 30 bytes left of 100 wanted gives 30, and a failed read or
    // negative offset gives "".
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}
