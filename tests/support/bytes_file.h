// A byte string as an open file, for readers that take a descriptor: an
// anonymous file in memory, gone when the record is.
#pragma once

#include <string>

struct BytesFile {
    explicit BytesFile(const std::string& bytes);
    ~BytesFile();
    BytesFile(const BytesFile&) = delete;
    BytesFile& operator=(const BytesFile&) = delete;

    int fd;
};
