// A slow disk for the game, loaded with LD_PRELOAD: every read of a file
// under the folder KALMORA_SLOW_FOLDER names (a prefix of the path as
// opened) waits KALMORA_SLOW_MS milliseconds first, as on a network file
// system or a slow USB stick. With KALMORA_SLOW_LOG set, each delayed read
// appends "read <path>" to that file, so a scenario can tell the delay was
// in force and count the reads of each file.
//
// The game reads with open and read or pread; SDL and SDL_mixer read
// through stdio, whose own reads inside libc cannot be reached from here,
// so a stream opened on such a file is handed a stream of ours whose every
// refill is one delayed read.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
const int trackedFiles = 4096;
// The path each open descriptor was opened by, when it is under the folder.
char* slowPaths[trackedFiles];

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isSlow(const char* path) {
    const char* folder = std::getenv("KALMORA_SLOW_FOLDER");
    return path != nullptr && folder != nullptr && folder[0] != '\0' &&
           std::strncmp(path, folder, std::strlen(folder)) == 0;
}

int track(int fd, const char* path) {
    if (fd >= 0 && fd < trackedFiles && isSlow(path)) {
        std::free(slowPaths[fd]);
        slowPaths[fd] = strdup(path);
    }
    return fd;
}

void note(const char* what, int fd) {
    const char* log = std::getenv("KALMORA_SLOW_LOG");
    if (log == nullptr)
        return;
    char line[4200];
    const int size = std::snprintf(line, sizeof line, "%s %s\n", what, slowPaths[fd]);
    const int out = next<int (*)(const char*, int, ...)>("open")(
        log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    if (size > 0)
        (void)!write(out, line, static_cast<std::size_t>(size));
    close(out);
}

// Waits out the delay before a read of a tracked descriptor; a signal does
// not cut it short, as it would not cut short a disk's.
void delay(int fd) {
    if (fd < 0 || fd >= trackedFiles || slowPaths[fd] == nullptr)
        return;
    const char* ms = std::getenv("KALMORA_SLOW_MS");
    const long wait = ms != nullptr ? std::atol(ms) : 150;
    timespec left = {wait / 1000, wait % 1000 * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR)
        continue;
    note("read", fd);
}

mode_t modeOf(int flags, va_list& rest) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

// The stream of ours over a tracked descriptor.
ssize_t streamRead(void* cookie, char* buffer, std::size_t size) {
    return read(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), buffer, size);
}
int streamSeek(void* cookie, off64_t* offset, int whence) {
    const off64_t at =
        lseek64(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), *offset, whence);
    if (at < 0)
        return -1;
    *offset = at;
    return 0;
}
int streamClose(void* cookie) {
    return close(static_cast<int>(reinterpret_cast<intptr_t>(cookie)));
}

FILE* streamOver(int fd) {
    const cookie_io_functions_t functions = {streamRead, nullptr, streamSeek, streamClose};
    return fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "r", functions);
}

bool readOnly(const char* mode) {
    return std::strchr(mode, 'r') != nullptr && std::strchr(mode, '+') == nullptr;
}

FILE* openStream(const char* path, const char* mode, const char* name) {
    if (!isSlow(path) || !readOnly(mode))
        return next<FILE* (*)(const char*, const char*)>(name)(path, mode);
    const int fd =
        track(next<int (*)(const char*, int, ...)>("open")(path, O_RDONLY | O_CLOEXEC), path);
    if (fd < 0)
        return nullptr;
    FILE* stream = streamOver(fd);
    if (stream == nullptr)
        close(fd);
    return stream;
}
} // namespace

extern "C" {
int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return track(next<int (*)(const char*, int, ...)>("open")(path, flags, mode), path);
}
int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return track(next<int (*)(const char*, int, ...)>("open64")(path, flags, mode), path);
}
int openat(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return track(next<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode),
                 path);
}
int openat64(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return track(next<int (*)(int, const char*, int, ...)>("openat64")(folder, path, flags, mode),
                 path);
}
int __open_2(const char* path, int flags) {
    return track(next<int (*)(const char*, int)>("__open_2")(path, flags), path);
}
int __open64_2(const char* path, int flags) {
    return track(next<int (*)(const char*, int)>("__open64_2")(path, flags), path);
}
FILE* fopen(const char* path, const char* mode) {
    return openStream(path, mode, "fopen");
}
FILE* fopen64(const char* path, const char* mode) {
    return openStream(path, mode, "fopen64");
}
FILE* fdopen(int fd, const char* mode) {
    if (fd < 0 || fd >= trackedFiles || slowPaths[fd] == nullptr || !readOnly(mode))
        return next<FILE* (*)(int, const char*)>("fdopen")(fd, mode);
    return streamOver(fd);
}
int close(int fd) {
    if (fd >= 0 && fd < trackedFiles) {
        std::free(slowPaths[fd]);
        slowPaths[fd] = nullptr;
    }
    return next<int (*)(int)>("close")(fd);
}
ssize_t read(int fd, void* buffer, std::size_t count) {
    delay(fd);
    return next<ssize_t (*)(int, void*, std::size_t)>("read")(fd, buffer, count);
}
ssize_t __read_chk(int fd, void* buffer, std::size_t count, std::size_t) {
    return read(fd, buffer, count);
}
ssize_t readv(int fd, const iovec* pieces, int count) {
    delay(fd);
    return next<ssize_t (*)(int, const iovec*, int)>("readv")(fd, pieces, count);
}
ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) {
    delay(fd);
    return next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread")(fd, buffer, count, offset);
}
ssize_t pread64(int fd, void* buffer, std::size_t count, off64_t offset) {
    delay(fd);
    return next<ssize_t (*)(int, void*, std::size_t, off64_t)>("pread64")(fd, buffer, count,
                                                                          offset);
}
ssize_t __pread_chk(int fd, void* buffer, std::size_t count, off_t offset, std::size_t) {
    return pread(fd, buffer, count, offset);
}
ssize_t __pread64_chk(int fd, void* buffer, std::size_t count, off64_t offset, std::size_t) {
    return pread64(fd, buffer, count, offset);
}
// A mapping would read the file without a read; said, so a scenario
// cannot pass by missing the reads.
void* mmap(void* at, std::size_t size, int protection, int flags, int fd, off_t offset) {
    if (fd >= 0 && fd < trackedFiles && slowPaths[fd] != nullptr)
        note("mapped", fd);
    return next<void* (*)(void*, std::size_t, int, int, int, off_t)>("mmap")(at, size, protection,
                                                                             flags, fd, offset);
}
}
