/*
 * Parses in two layers: readFirstVorbisPage checks the Ogg page, then passes up to 30 bytes after
 * its segment sizes to readVorbisPacket. Either answers noHeader for malformed input.
 * vorbisRefusal judges limits separately, so callers test found first.
 */
#include "sound/vorbis_header.h"

namespace {
const VorbisHeader noHeader = {false, 0, 0, 0};
const std::size_t identificationBytes = 30;

uint32_t littleEndian32(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    // Goes from the top byte down: 44 AC 00 00 becomes 0xAC44, or 44100.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
} // namespace

VorbisHeader readVorbisPacket(const std::string& packet) {
    // The size test must come first: it keeps the fixed offsets, up to 29, inside the packet.
    if (packet.size() < identificationBytes || packet.compare(0, 7, "\x01vorbis") != 0 ||
        littleEndian32(packet, 7) != 0 || (packet[29] & 1) == 0)
        return noHeader;
    const int blockSizes = static_cast<unsigned char>(packet[28]);
    // Each nibble is an exponent of two: 0xB8 means short blocks of 256 samples, long ones of
    // 2048.
    const int shortExponent = blockSizes & 0x0F;
    const int longExponent = blockSizes >> 4;
    // Vorbis allows blocks of 64 to 8192 samples, the short not longer.
    if (shortExponent < 6 || longExponent > 13 || shortExponent > longExponent)
        return noHeader;
    return {true, static_cast<unsigned char>(packet[11]), littleEndian32(packet, 12),
            1 << longExponent};
}

VorbisHeader readFirstVorbisPage(const std::string& head) {
    if (head.size() < oggPageHeaderBytes || head.compare(0, 4, "OggS") != 0 || head[4] != 0 ||
        (head[5] & oggFirstPageFlag) == 0)
        return noHeader;
    const std::size_t segments = static_cast<unsigned char>(head[26]);
    const std::size_t packet = oggPageHeaderBytes + segments;
    if (segments == 0 || head.size() < packet)
        return noHeader;
    // substr stops at the end of head; a packet cut short there fails readVorbisPacket's size
    // test.
    return readVorbisPacket(head.substr(packet, identificationBytes));
}

std::string vorbisRefusal(const VorbisHeader& header) {
    if (header.channels < 1 || header.channels > mostVorbisChannels)
        return "Ogg Vorbis with " + std::to_string(header.channels) + " channels is not supported";
    if (header.rate < lowestVorbisRate || header.rate > highestVorbisRate)
        return "Ogg Vorbis at " + std::to_string(header.rate) + " Hz is not supported";
    return "";
}
