// The identification header of an Ogg Vorbis stream, read before a file is
// handed to the mixer: SDL_mixer picks a decoder by a file's content, and
// the game ships nothing but Ogg Vorbis, at rates and channel counts the
// mixer converts sanely.
#pragma once

#include <cstdint>
#include <string>

struct VorbisHeader {
    bool found; // false when the bytes hold no identification header
    int channels;
    uint32_t rate; // samples per second
    int longBlock; // samples of a long block; a packet decodes at most half
};

// The header in the identification packet `packet` (packet type 1,
// "vorbis", version 0, channels, rate, bit rates, block sizes, framing).
VorbisHeader readVorbisPacket(const std::string& packet);

// The header of the stream whose first page opens `head`: an Ogg page that
// begins a stream and starts with the identification packet.
VorbisHeader readFirstVorbisPage(const std::string& head);

// Why the mixer is not handed a stream with this header, in SDL_mixer's
// style of error text; empty when it may be. Only found headers are judged.
std::string vorbisRefusal(const VorbisHeader& header);

// Rates and channel counts the mixer is handed.
const uint32_t lowestVorbisRate = 8000;
const uint32_t highestVorbisRate = 192000;
const int mostVorbisChannels = 2;

// An Ogg page header: "OggS", version, flags, granule position (8 bytes),
// serial number, sequence number, checksum, segment count; the segment
// sizes follow.
const int oggPageHeaderBytes = 27;
const int oggFirstPageFlag = 0x02;
