#include "sound/effect_length.h"

#include "sound/vorbis_header.h"

int64_t decodedEffectBytes(const std::string& file) {
    VorbisHeader first = {false, 0, 0, 0};
    VorbisHeader current = first;
    double values = 0; // samples times channels, at the streams' own rates
    // Like the decoder, every "OggS" is taken for a page, whatever lies
    // between them.
    for (std::size_t page = file.find("OggS"); page != std::string::npos;
         page = file.find("OggS", page + 1)) {
        if (page + oggPageHeaderBytes > file.size())
            break;
        const std::size_t segments = static_cast<unsigned char>(file[page + 26]);
        const std::size_t sizes = page + oggPageHeaderBytes;
        if (sizes + segments > file.size())
            break;
        if (file[page + 5] & oggFirstPageFlag) {
            current = readFirstVorbisPage(file.substr(page, oggPageHeaderBytes + segments + 30));
            if (!current.found || !vorbisRefusal(current).empty())
                return -1;
            if (!first.found)
                first = current;
        }
        // A packet ends at every segment shorter than 255 bytes.
        for (std::size_t i = 0; i < segments; ++i)
            if (static_cast<unsigned char>(file[sizes + i]) < 255)
                values += current.longBlock / 2.0 * current.channels;
    }
    if (!first.found)
        return -1;
    const double bytes = values / first.channels * 44100.0 / first.rate * 4.0;
    return bytes > 1e15 ? static_cast<int64_t>(1e15) : static_cast<int64_t>(bytes);
}
