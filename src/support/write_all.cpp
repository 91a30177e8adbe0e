/*
 * Repeats write until the whole buffer is taken.
 */
#include "support/write_all.h"

#include <cerrno>
#include <unistd.h>

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t step = write(fd, bytes, size);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            if (step == 0)
                errno = ENOSPC;
            return false;
        }
        // After a write takes 4 of 10 bytes, the next offers the remaining 6.
        bytes += step;
        size -= static_cast<std::size_t>(step);
    }
    return true;
}
