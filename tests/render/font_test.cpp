/*
 * Checks that a glyph description is parsed into a font's tables, and that measuring, drawing and
 * hit testing follow from them. Parsing tests that look for untouched entries mark the tables
 * first, so that what the reader skipped can be told from what it wrote. The measuring and drawing
 * tests use three glyphs with advances 10, 12 and 8, whose sums can be checked by hand. Measuring
 * and drawing both leave a textBox on the font, which the hit test relies on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "render/font.h"
#include "render/gl.h"
#include "render/present.h"
#include "render_fixtures.h"
#include "support/paths.h"

namespace {
// Glyphs A, B and C as glyphs_abc.png lays them out.
const char* const abcSpaced = "chars count: 3 glyph list: A B C "
                              "advance table: 10 12 8 "
                              "rect table: 0 0 10 16  10 0 12 16  22 0 8 16\n";
// Ends without a newline, so the last number is closed by the end of the text alone.
const char* const abcRun = "chars count: 3 glyph list: ABC "
                           "advance table: 10 12 8 "
                           "rect table: 0 0 10 16  10 0 12 16  22 0 8 16";

// Marks every table entry so that a write shows.
void fillWithMarks(BitmapFont& font) {
    // memset writes single bytes; the tests can expect a plain 77 back because the entries of
    // glyphIndex are one byte wide.
    std::memset(font.glyphIndex, 77, sizeof font.glyphIndex);
    for (int i = 0; i < maxGlyphs; ++i) {
        font.glyphAdvance[i] = -5;
        font.glyphRect[i] = {-1, -2, -3, -4};
    }
    font.glyphCount = -9;
    font.spaceWidth = -6;
}

void readFrom(BitmapFont& font, const std::string& text) {
    std::istringstream in(text);
    readFontDescription(font, in);
}

// The glyphs of abcRun with a 5-pixel space, 16 pixels high, the pen at (x, y).
void readAbcAt(BitmapFont& font, float x, float y) {
    // Reading sets both scales to 1, so a caller that wants another scale must set it after this
    // call.
    readFrom(font, abcRun);
    font.spaceWidth = 5;
    font.drawHeight = 16;
    font.x = x;
    font.y = y;
}

TEST(ReadFontDescription, CharactersMayBeListedWithOrWithoutSpaces) {
    for (const char* text : {abcSpaced, abcRun}) {
        BitmapFont font{};
        fillWithMarks(font);
        readFrom(font, text);
        EXPECT_EQ(font.glyphCount, 3) << text;
        EXPECT_EQ(font.glyphIndex['A'], 0) << text;
        EXPECT_EQ(font.glyphIndex['B'], 1) << text;
        EXPECT_EQ(font.glyphIndex['C'], 2) << text;
        EXPECT_EQ(font.glyphIndex['D'], 77) << text;
        EXPECT_EQ(font.glyphAdvance[1], 12) << text;
        EXPECT_EQ(font.glyphAdvance[3], -5) << text;
        EXPECT_EQ(font.glyphRect[2].left, 22) << text;
        EXPECT_EQ(font.glyphRect[2].top, 0) << text;
        EXPECT_EQ(font.glyphRect[2].width, 8) << text;
        // The four numbers of a rectangle fill left, top, width and bottom in that order.
        EXPECT_EQ(font.glyphRect[2].bottom, 16) << text;
        EXPECT_EQ(font.glyphRect[3].left, -1) << text;
        // The words of a label are read into skipWord and dropped; the last label ends in
        // "table:", which therefore stays there.
        EXPECT_EQ(font.skipWord, "table:") << text;
        EXPECT_EQ(font.scaleX, 1.0f) << text;
        EXPECT_EQ(font.scaleY, 1.0f) << text;
        EXPECT_EQ(font.spaceWidth, -6) << text;
    }
}

TEST(ReadFontDescription, ASecondDescriptionKeepsCharactersItDoesNotList) {
    BitmapFont font{};
    readFrom(font, abcSpaced);
    // The labels differ from those of abcSpaced but still have two words each: the reader skips
    // words by count and does not compare them.
    readFrom(font, "n is: 3 the glyphs: X A X advances are: 1 2 3 rects are: "
                   "0 0 1 1 1 0 1 1 2 0 1 1");
    // The second list gives X glyph 0, A glyph 1 and X again glyph 2. B and C keep 1 and 2 from
    // the first list, so they now share glyphs with A and X and take the new advances.
    EXPECT_EQ(font.glyphIndex['B'], 1);
    EXPECT_EQ(font.glyphIndex['C'], 2);
    EXPECT_EQ(font.glyphIndex['A'], 1);
    EXPECT_EQ(font.glyphIndex['X'], 2); // listed twice: the later glyph wins
    EXPECT_EQ(font.glyphAdvance[2], 3);
}

TEST(ReadFontDescription, ADescriptionCutShortRecordsOnlyWhatItLists) {
    const int unread = -9; // the mark fillWithMarks leaves in glyphCount
    struct ShortCase {
        const char* text;
        int glyphCount;
        int glyphs;     // characters indexed
        int advances;   // advances read
        int rectValues; // numbers of the rectangle table read, in glyph order
    };
    // A list that ends early lowers glyphCount to the characters found: a count of 3 followed by A
    // and B gives 2. Missing advances or rectangles leave it at 3. The first token that is no
    // number where one is due ends the reading: "10 x 8" yields one advance, and the complete
    // rectangle after it is not taken.
    const ShortCase cases[] = {
        {"", unread, 0, 0, 0},
        {"chars count:", unread, 0, 0, 0},
        {"chars count: three glyph list: A B C", unread, 0, 0, 0},
        {"chars count: 3 glyph list: A B", 2, 2, 0, 0},
        {"chars count: 3 glyph list: A B C advance table: 10 12", 3, 3, 2, 0},
        {"chars count: 3 glyph list: A B C advance table: 10 12 8 rect table: 0 0 10 16 99 77", 3,
         3, 3, 6},
        {"chars count: 3 glyph list: A B C advance table: 10 x 8 rect table: 0 0 10 16", 3, 3, 1,
         0},
        // A bad token inside a glyph's rectangle: what came before it stays.
        {"chars count: 3 glyph list: A B C advance table: 10 12 8 "
         "rect table: 0 0 10 16 99 77 x 16 22 0 8 16",
         3, 3, 3, 6},
        {"chars count: 3 glyph list: A B C advance table: 10 12 8 rect table: 0 0 10 16 x", 3, 3, 3,
         4},
    };
    const int advances[] = {10, 12, 8};
    // The second rectangle starts with 99 and 77, as in the texts that break off inside it. With
    // rectValues 6, numbers 4 and 5 (4 * 1 + 0 and 4 * 1 + 1) must be 99 and 77, while number 6,
    // its width, must still hold the mark -3.
    const int32_t rects[3][4] = {{0, 0, 10, 16}, {99, 77, 12, 16}, {22, 0, 8, 16}};
    const int32_t marks[4] = {-1, -2, -3, -4}; // as fillWithMarks leaves every rectangle
    for (const ShortCase& c : cases) {
        BitmapFont font{};
        fillWithMarks(font);
        readFrom(font, c.text);
        EXPECT_EQ(font.glyphCount, c.glyphCount) << c.text;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(font.glyphIndex['A' + i], i < c.glyphs ? i : 77) << c.text;
            EXPECT_EQ(font.glyphAdvance[i], i < c.advances ? advances[i] : -5) << c.text;
            const GlyphRect& got = font.glyphRect[i];
            const int32_t seen[4] = {got.left, got.top, got.width, got.bottom};
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(seen[k], 4 * i + k < c.rectValues ? rects[i][k] : marks[k])
                    << c.text << ", glyph " << i << ", number " << k;
        }
        // Holds for every row, the empty text included: the scales are set however early the
        // reading ends.
        EXPECT_EQ(font.scaleX, 1.0f) << c.text;
    }
}

TEST(ReadFontDescription, AtMost255GlyphsAreTaken) {
    // 300 glyphs of the letters a to z over and over, each with an advance
    // and a rectangle: reading them all would run past the tables.
    std::string text = "chars count: 300 glyph list:";
    // Glyph i is letter i % 26. Glyph 254 is therefore 'u' (254 - 234 = 20), and the last 'v'
    // within the limit is glyph 229 (229 - 208 = 21).
    for (int i = 0; i < 300; ++i)
        text += std::string(" ") + static_cast<char>('a' + i % 26);
    text += " advance table:";
    // Each advance carries its own index, so a value stored in the wrong entry shows.
    for (int i = 0; i < 300; ++i)
        text += " " + std::to_string(1000 + i);
    text += " rect table:";
    for (int i = 0; i < 300; ++i)
        text += " 7 7 7 7";

    BitmapFont font{};
    fillWithMarks(font);
    readFrom(font, text);
    EXPECT_EQ(font.glyphCount, maxGlyphs);
    EXPECT_EQ(font.glyphIndex['u'], 254); // glyph 254 is the last one taken
    EXPECT_EQ(font.glyphIndex['v'], 229); // so glyph 255, a 'v', is not
    EXPECT_EQ(font.glyphIndex['a'], 234);
    // An entry may keep its mark or hold its own number; anything else means that values were
    // shifted or written in the wrong place.
    for (int i = 0; i < maxGlyphs; ++i) {
        ASSERT_TRUE(font.glyphAdvance[i] == -5 || font.glyphAdvance[i] == 1000 + i) << i;
        ASSERT_TRUE(font.glyphRect[i].left == -1 || font.glyphRect[i].left == 7) << i;
    }
    EXPECT_EQ(font.spaceWidth, -6); // the field right after the tables
    EXPECT_EQ(font.scaleX, 1.0f);
}

TEST(MeasureText, SumsScaledAdvancesAndTruncates) {
    BitmapFont font{};
    readAbcAt(font, 100, 20);
    struct MeasureCase {
        const char* text;
        float scaleX, scaleY;
        int result;
        float width, height;
    };
    // "AB C" is 10 + 12 + 5 + 8 = 35. At scaleX 1.5 that makes 52.5: the box keeps the fraction,
    // the returned integer drops it. The height is 16 times scaleY whatever the text, even for an
    // empty one.
    const MeasureCase cases[] = {
        {"AB C", 1.0f, 1.0f, 35, 35.0f, 16.0f}, {"AB C", 1.5f, 1.0f, 52, 52.5f, 16.0f},
        {"AB C", 1.0f, 2.0f, 35, 35.0f, 32.0f}, {"", 1.0f, 1.0f, 0, 0.0f, 16.0f},
        {"   ", 1.0f, 1.0f, 15, 15.0f, 16.0f},  {"CCC", 0.5f, 1.0f, 12, 12.0f, 16.0f},
        {"A", 0.99f, 1.0f, 9, 9.9f, 16.0f},
    };
    for (const MeasureCase& c : cases) {
        font.scaleX = c.scaleX;
        font.scaleY = c.scaleY;
        EXPECT_EQ(measureText(font, c.text), c.result) << c.text << " " << c.scaleX;
        EXPECT_EQ(font.textBox.x, 100.0f);
        EXPECT_EQ(font.textBox.y, 20.0f);
        EXPECT_FLOAT_EQ(font.textBox.width, c.width) << c.text << " " << c.scaleX;
        EXPECT_FLOAT_EQ(font.textBox.height, c.height) << c.text << " " << c.scaleY;
        EXPECT_EQ(font.x, 100.0f); // measuring does not move the pen
    }
}

TEST(LoadFont, AMissingFileLeavesTheTablesAndStillSetsTheSpaceAndScales) {
    TempFolder folder;
    executableDir(folder.path + "kalmora");
    BitmapFont font{};
    font.drawHeight = 16;
    loadFont(font, "", "absent.txt", 6);
    // The space width comes from the argument, not from the file. With all advances 0, only the
    // one space in "Hello world" below adds to the width, giving 6.
    EXPECT_EQ(font.spaceWidth, 6);
    EXPECT_EQ(font.scaleX, 1.0f);
    EXPECT_EQ(font.scaleY, 1.0f);
    EXPECT_EQ(font.glyphCount, 0);
    // Every character is glyph 0 with advance 0 until a description is read.
    EXPECT_EQ(measureText(font, "Hello world"), 6);
}

using FontWindow = FixtureWindow;

TEST_F(FontWindow, DrawTextPlacesOneQuadPerGlyphAndMovesThePen) {
    writeFile(window.folder.file("abc.fnt"), abcSpaced);
    BitmapFont font{};
    // One object takes both loads: loadSprite gives it the glyph picture, loadFont the tables and
    // the space width. The line height and the pen are set after them.
    ASSERT_EQ(loadSprite(font, fixtureFolder, "glyphs_abc.png"), 0);
    loadFont(font, "", "abc.fnt", 5);
    ASSERT_EQ(font.glyphCount, 3);
    font.drawHeight = 16;
    font.x = 100;
    font.y = 200;

    glClearColor(0, 0, 0, 1);
    beginFrame();
    drawText(font, "AB C");
    EXPECT_EQ(font.x, 135.0f);
    EXPECT_EQ(font.textBox.x, 100.0f);
    EXPECT_EQ(font.textBox.y, 200.0f);
    EXPECT_EQ(font.textBox.width, 35.0f);
    EXPECT_EQ(font.textBox.height, 16.0f);
    EXPECT_EQ(font.drawHeight, 16.0f);
    // A at 100..110, B at 110..122, the space leaves 122..127 empty, C 127..135.
    EXPECT_TRUE(pixelIs(105, 208, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(116, 208, {0, 255, 0}));
    EXPECT_TRUE(pixelIs(124, 208, black));
    EXPECT_TRUE(pixelIs(131, 208, {0, 0, 255}));
    EXPECT_TRUE(pixelIs(138, 208, black));
    EXPECT_TRUE(pixelIs(116, 219, black)); // one line high

    // A second call continues the line; leading spaces only move the pen,
    // and a taller scale draws taller glyphs.
    font.scaleY = 2.0f;
    drawText(font, "  A");
    // From 135, two spaces of 5 bring the pen to 145 and the A covers 145 to 155. That is why x
    // 140 stays black and x 150 is red. Row 228 lies below the 16-pixel line, which ends at 216,
    // and is reached only at the doubled height.
    EXPECT_EQ(font.x, 155.0f);
    EXPECT_EQ(font.textBox.x, 135.0f);
    EXPECT_EQ(font.textBox.width, 20.0f);
    EXPECT_EQ(font.textBox.height, 32.0f);
    // The scaled height must not stay in drawHeight: if 32 were kept, the next call would scale it
    // again to 64.
    EXPECT_EQ(font.drawHeight, 16.0f);
    EXPECT_TRUE(pixelIs(140, 208, black));
    EXPECT_TRUE(pixelIs(150, 208, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(150, 228, {255, 0, 0}));

    // An empty text draws nothing and leaves the pen.
    drawText(font, "");
    EXPECT_EQ(font.x, 155.0f);
    EXPECT_EQ(font.textBox.width, 0.0f);
    EXPECT_EQ(font.textBox.height, 32.0f);
}

TEST(PointInTextBox, EdgesAreOutside) {
    BitmapFont font{};
    readAbcAt(font, 100, 200);
    // Fills textBox, which has to be current before a point is tested against it.
    measureText(font, "AB C");
    struct PointCase {
        int x, y;
        int inside;
    };
    // The box spans 100 to 135 across and 200 to 216 down. All four comparisons are strict, so the
    // points inside run from 101 to 134 and from 201 to 215.
    const PointCase cases[] = {
        {100, 208, 0}, {101, 208, 1}, {135, 208, 0}, {134, 208, 1},
        {110, 200, 0}, {110, 201, 1}, {110, 216, 0}, {110, 215, 1},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(pointInTextBox(font, c.x, c.y), c.inside) << c.x << ", " << c.y;
}
} // namespace
