#include "render/picture_header.h"

#include <cstdint>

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
PictureHeader pngHeader(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0)
        return {PictureFormat::png, -1, -1, 0};
    const long width = bigEndian32(bytes, 16);
    const long height = bigEndian32(bytes, 20);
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

// The offset of the marker that ends the entropy-coded data from `at` on,
// or npos at the end of the bytes. Inside the data 0xFF is followed by a
// stuffed 0, a restart marker or another 0xFF that fills.
std::size_t endOfScanData(const std::string& bytes, std::size_t at) {
    for (; at + 1 < bytes.size(); ++at) {
        if (byteAt(bytes, at) != 0xFF)
            continue;
        const int next = byteAt(bytes, at + 1);
        if (next != 0x00 && next != 0xFF && !isRestart(next))
            return at;
    }
    return std::string::npos;
}

// Walks the segments after the start-of-image marker to the end of the
// image. Markers without a length (restart, TEM) are stepped over, and the
// data of each scan is skipped to the marker after it.
PictureHeader jpegHeader(const std::string& bytes) {
    PictureHeader header = {PictureFormat::jpeg, -1, -1, 0};
    std::size_t at = 2;
    for (int markers = 0; markers < 4096; ++markers) {
        if (at + 2 > bytes.size() || byteAt(bytes, at) != 0xFF)
            return header;
        const int type = byteAt(bytes, at + 1);
        if (type == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        if (type == 0x01 || isRestart(type))
            continue;
        if (type == 0xD9)
            return header;
        if (at + 2 > bytes.size() || bigEndian16(bytes, at) < 2)
            return header;
        if (isStartOfFrame(type) && header.width < 0) {
            if (at + 7 > bytes.size())
                return header;
            header.width = bigEndian16(bytes, at + 5);
            header.height = bigEndian16(bytes, at + 3);
        }
        at += bigEndian16(bytes, at);
        if (type == 0xDA) {
            if (++header.scans > mostJpegScans)
                return header;
            at = endOfScanData(bytes, at);
            if (at == std::string::npos)
                return header;
        }
    }
    return notAPicture;
}
} // namespace

PictureHeader readPictureHeader(const std::string& bytes) {
    if (bytes.compare(0, pngSignature.size(), pngSignature) == 0)
        return pngHeader(bytes);
    if (bytes.compare(0, 3, "\xFF\xD8\xFF") == 0)
        return jpegHeader(bytes);
    return notAPicture;
}
