#include "render/picture_header.h"

#include <cstring>
#include <unistd.h>

#include "render/sprite.h"

namespace {
const PictureSize unknownSize = {-1, -1};

bool readAt(int fd, long offset, unsigned char* into, std::size_t count) {
    return pread(fd, into, count, offset) == static_cast<ssize_t>(count);
}

int bigEndian16(const unsigned char* bytes) {
    return bytes[0] << 8 | bytes[1];
}

long bigEndian32(const unsigned char* bytes) {
    return static_cast<long>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// Signature, then the IHDR chunk, which must come first: its length, type,
// width and height.
PictureSize pngSize(int fd) {
    unsigned char header[24];
    if (!readAt(fd, 0, header, sizeof header) || std::memcmp(header + 12, "IHDR", 4) != 0)
        return unknownSize;
    const long width = bigEndian32(header + 16);
    const long height = bigEndian32(header + 20);
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return {0x7FFFFFFF, 0x7FFFFFFF};
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Markers that start a frame and carry its size; 0xC4, 0xC8 and 0xCC share
// the range but are tables.
bool isStartOfFrame(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments after the start-of-image marker up to the first frame
// header. Markers without a length (restart, TEM) are stepped over; the
// scan ends at the image data or the end of the image.
PictureSize jpegSize(int fd) {
    long offset = 2;
    for (int segments = 0; segments < 4096; ++segments) {
        unsigned char marker[2];
        if (!readAt(fd, offset, marker, 2) || marker[0] != 0xFF)
            return unknownSize;
        if (marker[1] == 0xFF) { // fill byte before a marker
            ++offset;
            continue;
        }
        offset += 2;
        if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD7))
            continue;
        if (marker[1] == 0xD9 || marker[1] == 0xDA)
            return unknownSize;
        unsigned char segment[7];
        if (!readAt(fd, offset, segment, isStartOfFrame(marker[1]) ? 7 : 2))
            return unknownSize;
        if (isStartOfFrame(marker[1]))
            return {bigEndian16(segment + 5), bigEndian16(segment + 3)};
        const int length = bigEndian16(segment);
        if (length < 2)
            return unknownSize;
        offset += length;
    }
    return unknownSize;
}
} // namespace

PictureSize declaredPictureSize(int fd) {
    unsigned char signature[8];
    if (!readAt(fd, 0, signature, sizeof signature))
        return unknownSize;
    if (std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0)
        return pngSize(fd);
    if (signature[0] == 0xFF && signature[1] == 0xD8)
        return jpegSize(fd);
    return unknownSize;
}

bool paddedPictureFits(int width, int height, int limit) {
    // Checked first: past 2^30 the padded size would overflow an int.
    if (width > limit || height > limit)
        return false;
    return nextPowerOfTwo(width) <= limit && nextPowerOfTwo(height) <= limit;
}
