// Pictures, sounds, settings and font descriptions are read only from
// regular files. A pipe or a device under one of their names would block
// the reader for good, and a folder cannot be read at all; all of them are
// treated as a missing file.
#pragma once

#include <cstdint>
#include <string>

// A descriptor open for reading on path, or -1 when path is missing,
// unreadable or not a regular file. Opening never blocks.
int openRegularFile(const std::string& path);

bool isRegularFile(const std::string& path);

// The size in bytes of the file open on fd.
int64_t fileSize(int fd);

// Up to count bytes of the file open on fd from offset on, fewer at its end
// or on an error. Reads with pread, so the file offset stays where it was.
std::string readAt(int fd, int64_t offset, std::size_t count);
