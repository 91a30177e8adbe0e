// Writing a whole buffer to a descriptor: write(2) may take less than it is
// given, or be interrupted by a signal. Only calls that are safe in a
// signal handler, so the log's last line can be written from one.
#pragma once

#include <cstddef>

// False with errno set when the bytes could not all be written; a write
// that takes nothing without an error means the disk is full (ENOSPC).
bool writeAll(int fd, const char* bytes, std::size_t size);
