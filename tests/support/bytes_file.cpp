/*
 * The descriptor is left positioned after the last byte, and fd is -1 when creation or a full
 * write failed.
 */
#include "bytes_file.h"

#include <sys/mman.h>
#include <unistd.h>

BytesFile::BytesFile(const std::string& bytes) : fd(memfd_create("bytes", MFD_CLOEXEC)) {
    if (fd >= 0 && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        close(fd);
        fd = -1;
    }
}

BytesFile::~BytesFile() {
    if (fd >= 0)
        close(fd);
}
