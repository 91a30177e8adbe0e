// Proportional text drawn glyph by glyph from a picture and a description
// file that says where each character's glyph lies and how far it advances.
// No screen draws text (every number is a counter and every other text is
// part of a picture); the font is kept, with its tests, as the part of the
// rendering kit that a screen needing text would use.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "render/sprite.h"

struct TextBox {
    float x;
    float y;
    float width;
    float height;
};

// Left, top, width and bottom: the third is a width, the fourth an edge.
struct GlyphRect {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t bottom;
};

const int maxGlyphs = 255;

// The Sprite part holds the glyph picture, the pen position (x, y), the line
// height (drawHeight) and the mirror flags. A zero-initialised font maps
// every character to glyph 0 with advance 0.
struct BitmapFont : Sprite {
    std::string skipWord; // the label word read last
    TextBox textBox;      // the text measured or drawn last
    int32_t glyphCount;
    uint8_t glyphIndex[256];
    int32_t glyphAdvance[maxGlyphs];
    GlyphRect glyphRect[maxGlyphs];
    int32_t spaceWidth;
    float scaleX;
    float scaleY;
};

// Reads baseDir + folder + file. The glyph picture is loaded separately,
// with loadSprite on the same record.
void loadFont(BitmapFont& font, const std::string& folder, const char* file, int spaceWidth);
// The reader behind loadFont. At most maxGlyphs glyphs are taken, and a
// description cut short records only the glyphs it actually lists.
void readFontDescription(BitmapFont& font, std::istream& in);

int measureText(BitmapFont& font, const std::string& text);
void drawText(BitmapFont& font, const std::string& text);
int pointInTextBox(const BitmapFont& font, int px, int py);
