// The Ogg Vorbis readers over byte strings: the identification header the
// mixer is handed only when sane, and the bound on an effect's decoded size
// that no granule position can talk down.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/effect_length.h"
#include "sound/vorbis_header.h"

namespace {
// Writes the lowest byte first and drops whatever does not fit in count bytes. 44100 is 0xAC44, so
// four bytes come out as 44 AC 00 00. count must not exceed 8, the width of the value.
std::string littleEndian(uint64_t value, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

// Block sizes 256 and 2048, as oggenc writes at 44.1 kHz.
std::string identification(int channels, uint32_t rate, int blockSizes = 0xB8, int version = 0,
                           int framing = 1) {
    // The packet is 30 bytes long: 7 for type and name, 4 version, 1 channels, 4 rate, 12 for the
    // three bitrates, then block sizes and framing. The low half of blockSizes is the short
    // block's power of two and the high half the long one's, so 0xB8 means 2^8 and 2^11.
    return std::string("\x01vorbis") + littleEndian(static_cast<uint64_t>(version), 4) +
           static_cast<char>(channels) + littleEndian(rate, 4) + std::string(12, '\0') +
           static_cast<char>(blockSizes) + static_cast<char>(framing);
}

// One page whose packets have the given sizes; the checksum is not read.
std::string page(int flags, uint64_t granule, uint32_t serial,
                 const std::vector<std::size_t>& packets, const std::string& firstPacket = "") {
    std::string lacing;
    std::string body;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        // A packet is stored as runs of 255 closed by a smaller value: 600 becomes 255, 255, 90.
        // An exact multiple needs a closing 0, so 255 becomes 255, 0. That is why the loop ends
        // only after writing, and it must leave before the unsigned subtraction wraps.
        for (std::size_t left = packets[i];; left -= 255) {
            lacing += static_cast<char>(left < 255 ? left : 255);
            if (left < 255)
                break;
        }
        // firstPacket must be exactly packets[0] bytes long, or the body would not match its
        // lacing values.
        body += i == 0 && !firstPacket.empty() ? firstPacket : std::string(packets[i], 'a');
    }
    // The explicit length keeps the zero version byte, which a plain literal would lose. The
    // segment count is a single byte, so a page can hold at most 255 lacing values.
    return std::string("OggS\0", 5) + static_cast<char>(flags) + littleEndian(granule, 8) +
           littleEndian(serial, 4) + littleEndian(0, 4) + littleEndian(0, 4) +
           static_cast<char>(lacing.size()) + lacing + body;
}

std::string firstPage(uint32_t serial, int channels = 2, uint32_t rate = 44100) {
    const std::string packet = identification(channels, rate);
    return page(oggFirstPageFlag, 0, serial, {packet.size()}, packet);
}

// 40 bytes fit in one segment, so the packet count is also the segment count and must stay within
// 255.
std::string audioPage(uint64_t granule, uint32_t serial, int packets) {
    return page(0, granule, serial,
                std::vector<std::size_t>(static_cast<std::size_t>(packets), 40));
}

TEST(VorbisHeader, TakesOnlyAnIdentificationHeaderTheMixerConvertsSanely) {
    struct Case {
        const char* what;
        std::string packet;
        bool found;
        bool refused;
    };
    // found means the packet parses as an identification header; refused means it parses but its
    // channels or rate are out of bounds. Bad block sizes fail the parse itself: 0x8B swaps the
    // two sizes, and 0xE8 asks for 2^14, above Vorbis's limit of 8192. The cut to 29 bytes removes
    // just the framing byte.
    const Case cases[] = {
        {"stereo at 44.1 kHz", identification(2, 44100), true, false},
        {"mono at the lowest rate", identification(1, lowestVorbisRate), true, false},
        {"at the highest rate", identification(2, highestVorbisRate), true, false},
        {"below the lowest rate", identification(2, lowestVorbisRate - 1), true, true},
        {"at 1 Hz", identification(2, 1), true, true},
        {"above the highest rate", identification(2, highestVorbisRate + 1), true, true},
        {"no channels", identification(0, 44100), true, true},
        {"six channels", identification(6, 44100), true, true},
        {"another packet type", "\x03" + identification(2, 44100).substr(1), false, false},
        {"a later version", identification(2, 44100, 0xB8, 1), false, false},
        {"no framing bit", identification(2, 44100, 0xB8, 0, 0), false, false},
        {"a short block longer than the long", identification(2, 44100, 0x8B), false, false},
        {"blocks of 16384 samples", identification(2, 44100, 0xE8), false, false},
        {"cut short", identification(2, 44100).substr(0, 29), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VorbisHeader header = readVorbisPacket(c.packet);
        EXPECT_EQ(header.found, c.found);
        if (header.found) {
            EXPECT_EQ(!vorbisRefusal(header).empty(), c.refused) << vorbisRefusal(header);
        }
    }
    EXPECT_EQ(vorbisRefusal(readVorbisPacket(identification(2, 1))),
              "Ogg Vorbis at 1 Hz is not supported");
    EXPECT_EQ(readVorbisPacket(identification(1, 22050)).longBlock, 2048);
}

TEST(VorbisHeader, IsReadFromAFirstPageOnly) {
    const VorbisHeader header = readFirstVorbisPage(firstPage(7, 1, 22050));
    EXPECT_TRUE(header.found);
    EXPECT_EQ(header.channels, 1);
    EXPECT_EQ(header.rate, 22050u);
    std::string notFirst = firstPage(7);
    // Byte 5 holds the page flags, after the four letters and the version byte.
    notFirst[5] = 0;
    EXPECT_FALSE(readFirstVorbisPage(notFirst).found);
    EXPECT_FALSE(readFirstVorbisPage("RIFF" + firstPage(7).substr(4)).found);
    // The whole page is 58 bytes, a 28-byte header and the 30-byte packet, so 40 bytes end inside
    // the packet.
    EXPECT_FALSE(readFirstVorbisPage(firstPage(7).substr(0, 40)).found);
}

// Each audio packet decodes to at most half a long block per channel:
// 1024 frames of 4 bytes at 44.1 kHz stereo.
const int64_t packetBytes = 1024 * 4;

TEST(DecodedEffectBytes, BoundsWhatTheDecoderMeetsWhateverThePagesClaim) {
    struct Case {
        const char* what;
        std::string file;
        int64_t expected;
    };
    // The header packet counts as well, so 100 audio packets give 101. Packets count, not
    // segments: the four sizes 255, 600, 254, 255 take eight segments yet add only 4. At 22050 Hz,
    // 11 packets double to 22, and the chain adds 101 and 51. One unsupported stream makes the
    // whole file -1, even after a good one.
    const Case cases[] = {
        {"one stream", firstPage(1) + audioPage(44100, 1, 100), 101 * packetBytes},
        {"a last granule of one sample over the same packets", firstPage(1) + audioPage(1, 1, 100),
         101 * packetBytes},
        {"a packet over several segments", firstPage(1) + page(0, 0, 1, {255, 600, 254, 255}),
         5 * packetBytes},
        {"mono at 22050 Hz: as many frames, each resampled to two",
         firstPage(1, 1, 22050) + audioPage(0, 1, 10), 22 * packetBytes},
        {"a chain of two streams",
         firstPage(1) + audioPage(0, 1, 100) + firstPage(2) + audioPage(10, 2, 50),
         152 * packetBytes},
        {"junk between pages", firstPage(1) + "junk" + audioPage(0, 1, 9), 10 * packetBytes},
        {"a page cut short", firstPage(1) + audioPage(0, 1, 9).substr(0, 20), 1 * packetBytes},
        {"no first page", audioPage(0, 1, 9), -1},
        {"no Ogg at all", std::string("RIFF\0\0\0\0WAVEfmt ", 16), -1},
        {"a second stream at 1 Hz", firstPage(1) + firstPage(2, 2, 1) + audioPage(0, 2, 5), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodedEffectBytes(c.file), c.expected);
    }
}
} // namespace
