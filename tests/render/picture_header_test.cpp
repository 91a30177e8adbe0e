// The picture header reader over byte strings: what a file must show
// before a decoder sees it.
#include <gtest/gtest.h>

#include <string>

#include "render/picture_header.h"
#include "render/texture_size.h"

namespace {
// Gives the two bytes high first, the order JPEG and PNG store numbers in: 800 is 0x0320 and
// becomes 03 20. The braces list two characters, so a zero byte is kept and the result is two
// bytes long for any value.
std::string bigEndian16(int value) {
    return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}

// The length field counts its own two bytes but not the marker's, so an empty payload gives 2 and
// the 14 bytes of app0 give 16. It has 16 bits: a payload over 65533 bytes would wrap it.
std::string segment(int marker, const std::string& payload) {
    return std::string("\xFF") + static_cast<char>(marker) +
           bigEndian16(static_cast<int>(payload.size()) + 2) + payload;
}

const std::string startOfImage("\xFF\xD8", 2);
const std::string endOfImage("\xFF\xD9", 2);
// The explicit 14 keeps the zero bytes; without it the string would end at the first one, after
// "JFIF".
const std::string app0 = segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));

// Height goes before width in the bytes, the reverse of the parameters. The payload is 1 + 2 + 2 +
// 4 = 9 bytes, so the length field says 11.
std::string startOfFrame(int marker, int width, int height) {
    return segment(marker, "\x08" + bigEndian16(height) + bigEndian16(width) +
                               std::string("\x01\x01\x11\x00", 4));
}

// A scan header, then entropy-coded data with a stuffed 0xFF.
std::string scan(const std::string& data = std::string("\x12\xFF\x00\x34", 4)) {
    // The data follows the segment and is not in its length, so a reader can't jump over it and
    // has to look for the next marker.
    return segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) + data;
}

// Each scan follows a 0xC4 table segment, so a reader has to step over other segments between
// scans and leave them out of its count.
std::string scans(int count) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += segment(0xC4, std::string(17, '\0')) + scan();
    return all;
}

std::string repeated(const std::string& part, int count) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += part;
    return all;
}

// The first 12 bytes are the signature and the chunk length 13. The name ends at byte 16, the
// width at 20 and the height at 24, so a cut to 20 bytes loses the height. No checksum follows.
std::string png(uint32_t width, uint32_t height, const char* chunk = "IHDR") {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12);
    bytes += chunk;
    // The high half goes first: 0x80000000 becomes 80 00 00 00. Halving also keeps each value
    // within an int.
    for (uint32_t value : {width, height})
        bytes += bigEndian16(static_cast<int>(value >> 16)) +
                 bigEndian16(static_cast<int>(value & 0xFFFF));
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

TEST(ReadPictureHeader, ReadsFormatSizeAndScansFromTheBytes) {
    const PictureFormat other = PictureFormat::other;
    const PictureFormat jpeg = PictureFormat::jpeg;
    // The underscore keeps this constant from hiding the function png, which the table below
    // calls.
    const PictureFormat png_ = PictureFormat::png;
    struct Case {
        const char* what;
        std::string bytes;
        PictureHeader expected;
    };
    // A side of -1 means no size was read; the format can still be known. The runs of 4000 and
    // 4097 comments lie on either side of the marker limit, and passing it loses even the format.
    // An oversized PNG side turns both sides into 0x7FFFFFFF, though the other one is 5.
    const Case cases[] = {
        {"a baseline JPEG",
         startOfImage + app0 + startOfFrame(0xC0, 800, 600) + scan() + endOfImage,
         {jpeg, 800, 600, 1}},
        {"fill bytes before markers",
         startOfImage + "\xFF\xFF\xFF" + startOfFrame(0xC2, 64, 32) + "\xFF" + scan() + endOfImage,
         {jpeg, 64, 32, 1}},
        {"restart markers and fill inside the scan data",
         startOfImage + startOfFrame(0xC1, 10, 20) +
             scan(std::string("\x01\xFF\xD0\x02\xFF\xD7\x03\xFF\xFF\xD1", 10)) + scan() +
             endOfImage,
         {jpeg, 10, 20, 2}},
        {"tables between the start of image and the frame (C4, C8 and CC are no frames)",
         startOfImage + segment(0xC4, "xx") + segment(0xC8, "") + segment(0xCC, "yy") +
             startOfFrame(0xC0, 7, 9) + scan() + endOfImage,
         {jpeg, 7, 9, 1}},
        {"a segment length below 2",
         startOfImage + std::string("\xFF\xE0\x00\x01", 4) + "junk",
         {jpeg, -1, -1, 0}},
        {"a frame header cut short",
         startOfImage + std::string("\xFF\xC0\x00\x11\x08\x02", 6),
         {jpeg, -1, -1, 0}},
        {"a scan before any frame",
         startOfImage + scan() + startOfFrame(0xC0, 5, 5) + endOfImage,
         {jpeg, 5, 5, 1}},
        {"scan data running to the end of the file",
         startOfImage + startOfFrame(0xC0, 30, 40) + scan(std::string(5000, '\x55')),
         {jpeg, 30, 40, 1}},
        {"as many scans as a JPEG may have",
         startOfImage + startOfFrame(0xC2, 16, 16) + scans(mostJpegScans) + endOfImage,
         {jpeg, 16, 16, mostJpegScans}},
        {"one scan more: counting stops there",
         startOfImage + startOfFrame(0xC2, 16, 16) + scans(mostJpegScans + 50) + endOfImage,
         {jpeg, 16, 16, mostJpegScans + 1}},
        {"4000 comment segments before the frame",
         startOfImage + repeated(segment(0xFE, ""), 4000) + startOfFrame(0xC0, 3, 4) + scan() +
             endOfImage,
         {jpeg, 3, 4, 1}},
        {"more markers than the walk follows",
         startOfImage + repeated(segment(0xFE, ""), 4097) + startOfFrame(0xC0, 3, 4) + endOfImage,
         {other, -1, -1, 0}},
        {"only a start of image", startOfImage, {other, -1, -1, 0}},
        {"a PNG", png(120, 90), {png_, 120, 90, 0}},
        {"a PNG whose first chunk is not IHDR", png(120, 90, "IDAT"), {png_, -1, -1, 0}},
        {"a PNG cut in its header", png(120, 90).substr(0, 20), {png_, -1, -1, 0}},
        {"a PNG declaring sides past 2^31", png(0x80000000u, 5), {png_, 0x7FFFFFFF, 0x7FFFFFFF, 0}},
        {"a GIF", "GIF89a\x01\x00\x01\x00", {other, -1, -1, 0}},
        {"an empty file", "", {other, -1, -1, 0}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, as the expectations themselves don't say
        // which bytes were read.
        SCOPED_TRACE(c.what);
        const PictureHeader header = readPictureHeader(c.bytes);
        EXPECT_EQ(header.format, c.expected.format);
        EXPECT_EQ(header.width, c.expected.width);
        EXPECT_EQ(header.height, c.expected.height);
        EXPECT_EQ(header.scans, c.expected.scans);
    }
}

TEST(TextureSize, PadsToPowersOfTwoAndKeepsToTheLimit) {
    EXPECT_EQ(nextPowerOfTwo(0), 1);
    EXPECT_EQ(nextPowerOfTwo(1), 1);
    EXPECT_EQ(nextPowerOfTwo(600), 1024);
    EXPECT_EQ(nextPowerOfTwo(1024), 1024);
    // Each side is padded by itself: 800 and 600 both go up to 1024.
    EXPECT_EQ(paddedPixels(800, 600), 1024 * 1024);
    // The padded sides are what must fit: 2049 grows to 4096, exactly the limit, while 4097 would
    // need 8192.
    EXPECT_TRUE(paddedPictureFits(4096, 2049, 4096));
    EXPECT_FALSE(paddedPictureFits(4097, 1, 4096));
    // Past 2^30 the padded side would overflow an int.
    EXPECT_FALSE(paddedPictureFits(0x7FFFFFFF, 1, 4096));
}
} // namespace
