// libFuzzer target: any bytes as a picture file and as a sound file, read
// by the checks that run before any decoder sees them. Whatever the bytes,
// the results must stay within what the callers rely on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/picture_header.h"
#include "sound/effect_length.h"
#include "sound/vorbis_header.h"

namespace {
void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "media header fuzz: %s\n", what);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const PictureHeader picture = readPictureHeader(bytes);
    require(picture.scans >= 0 && picture.scans <= mostJpegScans + 1, "scan count out of range");
    require((picture.width < 0) == (picture.height < 0), "one side known, the other not");
    require(picture.width >= -1 && picture.height >= -1, "a side below -1");
    require(picture.format != PictureFormat::other || picture.width == -1,
            "a size for a file of no format");

    const VorbisHeader header = readFirstVorbisPage(bytes);
    if (header.found) {
        require(header.longBlock >= 64 && header.longBlock <= 8192, "long block out of range");
        require(header.channels >= 0 && header.channels <= 255, "channels out of range");
        const std::string refusal = vorbisRefusal(header);
        require(!refusal.empty() ||
                    (header.channels >= 1 && header.channels <= 2 &&
                     header.rate >= lowestVorbisRate && header.rate <= highestVorbisRate),
                "an unplayable header passed");
    }
    const int64_t decoded = decodedEffectBytes(bytes);
    // The bound may find a stream after junk, as the decoder would; the
    // game refuses such a file before, by its first page.
    require(decoded >= -1 && decoded <= static_cast<int64_t>(1e15), "decoded size out of range");
    return 0;
}
