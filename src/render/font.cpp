#include "render/font.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>

#include "support/paths.h"
#include "support/regular_file.h"

namespace {
void skipLabel(BitmapFont& font, std::istream& in) {
    in >> font.skipWord >> font.skipWord;
}

// A failed extraction writes 0 into its target, so each number goes through
// a local and a bad token or a short file leaves the target as it was.
bool readNumber(std::istream& in, int32_t& target) {
    int32_t value = 0;
    if (!(in >> value))
        return false;
    target = value;
    return true;
}

int glyphOf(const BitmapFont& font, char c) {
    return font.glyphIndex[static_cast<unsigned char>(c)];
}

float advanceOf(const BitmapFont& font, char c) {
    if (c == ' ')
        return font.scaleX * static_cast<float>(font.spaceWidth);
    return font.scaleX * static_cast<float>(font.glyphAdvance[glyphOf(font, c)]);
}

// A description may hold any ints; the right edge must not overflow.
int32_t rightEdge(const GlyphRect& rect) {
    const int64_t right = static_cast<int64_t>(rect.left) + rect.width;
    return static_cast<int32_t>(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX));
}

// Whole pixels, kept inside int range whatever a description file says.
int truncatedWidth(float width) {
    const float limit = 2147483520.0f; // the largest float below 2^31
    if (std::isnan(width))
        return 0;
    if (width > limit)
        width = limit;
    if (width < -limit)
        width = -limit;
    return static_cast<int>(width);
}
} // namespace

void readFontDescription(BitmapFont& font, std::istream& in) {
    font.scaleX = 1.0f;
    font.scaleY = 1.0f;
    skipLabel(font, in);
    int32_t declared = 0;
    if (!(in >> declared))
        return;
    if (declared > maxGlyphs)
        declared = maxGlyphs;
    skipLabel(font, in);

    int32_t listed = 0;
    char c = 0;
    while (listed < declared && in >> c)
        font.glyphIndex[static_cast<unsigned char>(c)] = static_cast<uint8_t>(listed++);
    font.glyphCount = listed;

    skipLabel(font, in);
    for (int32_t i = 0; i < listed; ++i)
        if (!readNumber(in, font.glyphAdvance[i]))
            break;
    skipLabel(font, in);
    // A glyph keeps the numbers read before a bad token on its line.
    for (int32_t i = 0; i < listed; ++i) {
        GlyphRect& rect = font.glyphRect[i];
        if (!(readNumber(in, rect.left) && readNumber(in, rect.top) && readNumber(in, rect.width) &&
              readNumber(in, rect.bottom)))
            break;
    }
}

void loadFont(BitmapFont& font, const std::string& folder, const char* file, int spaceWidth) {
    font.spaceWidth = spaceWidth;
    const std::string path = filePath(folder, file);
    std::ifstream in;
    // A pipe under the name would block the read; it counts as missing.
    if (isRegularFile(path))
        in.open(path.c_str());
    if (!in.is_open()) {
        font.scaleX = 1.0f;
        font.scaleY = 1.0f;
        return;
    }
    readFontDescription(font, in);
}

int measureText(BitmapFont& font, const std::string& text) {
    font.textBox.x = font.x;
    font.textBox.y = font.y;
    font.textBox.height = font.drawHeight * font.scaleY;
    float width = 0.0f;
    for (char c : text)
        width += advanceOf(font, c);
    font.textBox.width = width;
    return truncatedWidth(width);
}

void drawText(BitmapFont& font, const std::string& text) {
    font.textBox.x = font.x;
    font.textBox.y = font.y;
    const float lineHeight = font.drawHeight;
    font.drawHeight = lineHeight * font.scaleY;
    for (char c : text) {
        if (c == ' ') {
            font.x += advanceOf(font, c);
            continue;
        }
        const GlyphRect& rect = font.glyphRect[glyphOf(font, c)];
        font.frame = makeFrameRect(rect.left, rect.top, rightEdge(rect), rect.bottom);
        font.drawWidth = advanceOf(font, c);
        refreshTexCoords(font);
        drawSprite(font);
        font.x += font.drawWidth;
    }
    font.textBox.width = font.x - font.textBox.x;
    font.textBox.height = font.drawHeight;
    font.drawHeight = lineHeight;
}

int pointInTextBox(const BitmapFont& font, int px, int py) {
    const TextBox& box = font.textBox;
    const float x = static_cast<float>(px);
    const float y = static_cast<float>(py);
    return box.x < x && x < box.x + box.width && box.y < y && y < box.y + box.height ? 1 : 0;
}
