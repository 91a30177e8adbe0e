#include "render/picture_header.h"

#include <cstdint>
#include <string>

#include "support/regular_file.h"

namespace {
const PictureHeader notAPicture = {PictureFormat::other, -1, -1, 0};
const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);

int byteAt(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

int bigEndian16(const std::string& bytes, std::size_t at) {
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}

long bigEndian32(const std::string& bytes, std::size_t at) {
    return static_cast<long>(byteAt(bytes, at)) << 24 | bigEndian16(bytes, at + 1) << 8 |
           byteAt(bytes, at + 3);
}

// The IHDR chunk must come first: its length, type, width and height.
PictureHeader pngHeader(int fd) {
    const std::string header = readAt(fd, 0, 24);
    if (header.size() < 24 || header.compare(12, 4, "IHDR") != 0)
        return {PictureFormat::png, -1, -1, 0};
    const long width = bigEndian32(header, 16);
    const long height = bigEndian32(header, 20);
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return {PictureFormat::png, 0x7FFFFFFF, 0x7FFFFFFF, 0};
    return {PictureFormat::png, static_cast<int>(width), static_cast<int>(height), 0};
}

// Markers that start a frame and carry its size; 0xC4, 0xC8 and 0xCC share
// the range but are tables.
bool isStartOfFrame(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isRestart(int marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// The offset of the marker that ends the entropy-coded data from `offset`
// on, or -1 at the end of the file. Inside the data 0xFF is followed by a
// stuffed 0, a restart marker or another 0xFF that fills.
int64_t endOfScanData(int fd, int64_t offset) {
    const std::size_t chunk = 65536;
    for (;;) {
        const std::string bytes = readAt(fd, offset, chunk);
        if (bytes.size() < 2)
            return -1;
        for (std::size_t at = 0; at + 1 < bytes.size(); ++at) {
            if (byteAt(bytes, at) != 0xFF)
                continue;
            const int next = byteAt(bytes, at + 1);
            if (next != 0x00 && next != 0xFF && !isRestart(next))
                return offset + static_cast<int64_t>(at);
        }
        // The last byte may be a 0xFF whose follower is in the next chunk.
        offset += static_cast<int64_t>(bytes.size()) - 1;
    }
}

// Walks the segments after the start-of-image marker to the end of the
// image. Markers without a length (restart, TEM) are stepped over, and the
// data of each scan is skipped to the marker after it.
PictureHeader jpegHeader(int fd) {
    PictureHeader header = {PictureFormat::jpeg, -1, -1, 0};
    int64_t offset = 2;
    for (int markers = 0; markers < 4096; ++markers) {
        const std::string marker = readAt(fd, offset, 2);
        if (marker.size() < 2 || byteAt(marker, 0) != 0xFF)
            return header;
        const int type = byteAt(marker, 1);
        if (type == 0xFF) { // fill byte before a marker
            ++offset;
            continue;
        }
        offset += 2;
        if (type == 0x01 || isRestart(type))
            continue;
        if (type == 0xD9)
            return header;
        const std::string segment = readAt(fd, offset, 7);
        if (segment.size() < 2 || bigEndian16(segment, 0) < 2)
            return header;
        if (isStartOfFrame(type) && header.width < 0) {
            if (segment.size() < 7)
                return header;
            header.width = bigEndian16(segment, 5);
            header.height = bigEndian16(segment, 3);
        }
        offset += bigEndian16(segment, 0);
        if (type == 0xDA) {
            if (++header.scans > mostJpegScans)
                return header;
            offset = endOfScanData(fd, offset);
            if (offset < 0)
                return header;
        }
    }
    return notAPicture;
}
} // namespace

PictureHeader readPictureHeader(int fd) {
    const std::string signature = readAt(fd, 0, 8);
    if (signature == pngSignature)
        return pngHeader(fd);
    if (signature.size() >= 3 && signature.compare(0, 3, "\xFF\xD8\xFF") == 0)
        return jpegHeader(fd);
    return notAPicture;
}
