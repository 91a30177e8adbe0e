#include "sound/effect_length.h"

#include <cstring>
#include <string>
#include <unistd.h>

#include "support/regular_file.h"

namespace {
// An Ogg page: "OggS", version, flags, granule position (8 bytes), serial
// number, sequence number, checksum, segment count, segment sizes.
const int pageHeaderBytes = 27;
// The last page lies within the last 64 KiB plus its header.
const int tailBytes = 65536 + 282;

std::string readAt(int fd, int64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    const ssize_t got = pread(fd, bytes.data(), count, offset);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

uint64_t littleEndian(const std::string& bytes, std::size_t at, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The sample rate in the Vorbis identification header, which fills the
// first page: packet type 1, "vorbis", version, channels, rate.
uint32_t vorbisRate(const std::string& head) {
    if (head.size() < pageHeaderBytes || head.compare(0, 4, "OggS") != 0)
        return 0;
    const std::size_t packet = pageHeaderBytes + static_cast<unsigned char>(head[26]);
    if (head.size() < packet + 16 || head.compare(packet, 7, "\x01vorbis") != 0)
        return 0;
    return static_cast<uint32_t>(littleEndian(head, packet + 12, 4));
}

// The granule position of the last page that has one: the stream's length
// in samples per channel.
int64_t lastGranule(const std::string& tail) {
    for (std::size_t end = tail.size(); end > 0;) {
        const std::size_t at = tail.rfind("OggS", end - 1);
        if (at == std::string::npos)
            break;
        if (at + pageHeaderBytes <= tail.size()) {
            const int64_t granule = static_cast<int64_t>(littleEndian(tail, at + 6, 8));
            if (granule >= 0)
                return granule;
        }
        end = at;
    }
    return -1;
}
} // namespace

int64_t decodedEffectBytes(int fd) {
    const int64_t size = fileSize(fd);
    const uint32_t rate = vorbisRate(readAt(fd, 0, 512));
    if (rate == 0)
        return size;
    const int64_t start = size > tailBytes ? size - tailBytes : 0;
    const int64_t samples = lastGranule(readAt(fd, start, static_cast<std::size_t>(size - start)));
    if (samples < 0)
        return size;
    // Resampled to 44100 Hz, two channels of two bytes.
    const double bytes = static_cast<double>(samples) * 44100.0 / rate * 4.0;
    return bytes > 1e15 ? static_cast<int64_t>(1e15) : static_cast<int64_t>(bytes);
}
