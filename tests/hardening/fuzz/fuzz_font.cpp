// libFuzzer target: any bytes as font description files, read one or two
// times into the same font, then any text measured and drawn with it. The
// tables the reader fills must stay in range and no character of any text
// may reach past them.
//
// Input: one byte of flags, four bytes of space width, four bytes of
// scaleX, then the description(s) and the text, separated by NUL bytes.
// Flag 1: a second description follows the first; flag 2: the font has a
// texture, so drawing goes through to OpenGL (with no context current, the
// calls do nothing).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "render/display.h"
#include "render/font.h"

namespace {
void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "font fuzz: %s\n", what);
        std::abort();
    }
}

struct Input {
    const uint8_t* data;
    size_t size;

    uint8_t byte() {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    template <typename T> T raw() {
        uint8_t bytes[sizeof(T)];
        for (uint8_t& b : bytes)
            b = byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    std::string untilNul() {
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
        const size_t length = end != nullptr ? static_cast<size_t>(end - data) : size;
        std::string text(reinterpret_cast<const char*>(data), length);
        const size_t used = end != nullptr ? length + 1 : length;
        data += used;
        size -= used;
        return text;
    }
};

void readDescription(BitmapFont& font, const std::string& description) {
    uint8_t before[256];
    std::memcpy(before, font.glyphIndex, sizeof before);
    std::istringstream in(description);
    readFontDescription(font, in);
    require(font.glyphCount >= 0 && font.glyphCount <= maxGlyphs, "glyphCount out of 0..255");
    const int limit = font.glyphCount > 1 ? font.glyphCount : 1;
    for (int c = 0; c < 256; ++c)
        require(font.glyphIndex[c] < limit || font.glyphIndex[c] == before[c],
                "a glyphIndex entry names a glyph the file did not list");
    require(font.scaleX == 1.0f && font.scaleY == 1.0f, "scales not reset");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input = {data, size};
    const uint8_t flags = input.byte();
    BitmapFont font{}; // a zero-initialised font, as every static one starts
    font.spaceWidth = input.raw<int32_t>();
    const float scaleX = input.raw<float>();
    readDescription(font, input.untilNul());
    if (flags & 1)
        readDescription(font, input.untilNul());
    const std::string text = input.untilNul();

    if (flags & 2) {
        font.textureId = 1;
        font.textureWidth = 256;
        font.textureHeight = 64;
    }
    font.drawHeight = 24.0f;
    font.x = 10.0f;
    font.y = 20.0f;
    font.scaleX = scaleX;

    for (char c : text)
        if (c != ' ')
            require(font.glyphIndex[static_cast<unsigned char>(c)] < maxGlyphs,
                    "a character maps past the glyph tables");
    measureText(font, text);
    drawText(font, text);
    require(font.drawHeight == 24.0f, "drawText did not restore the line height");
    return 0;
}
