#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <utility>

#include "render/display.h"
#include "render/gl.h"
#include "render/present.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "render_fixtures.h"

namespace {
using SpriteWindow = FixtureWindow;

// Clears the back buffer to `colour` the way every frame starts.
void clearTo(Rgb colour) {
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
    beginFrame();
}

Sprite loaded(const char* file) {
    Sprite sprite = {};
    EXPECT_EQ(loadSprite(sprite, fixtureFolder, file), 0) << file;
    return sprite;
}

void place(Sprite& sprite, float x, float y, float width, float height) {
    sprite.x = x;
    sprite.y = y;
    sprite.drawWidth = width;
    sprite.drawHeight = height;
}

struct SizeCase {
    const char* file;
    int width, height;
    // On an OpenGL without rectangle textures, which pads to powers of two;
    // a rectangle texture has the picture's own size, and its coordinates
    // count texels, so its right and bottom edges are the picture's.
    int paddedWidth, paddedHeight;
    float paddedRight, paddedBottom;
};

TEST_F(SpriteWindow, LoadMakesTexturesOfOwnOrPaddedSizeAndShowsTheWholePicture) {
    const SizeCase cases[] = {
        {"size_1x1.png", 1, 1, 1, 1, 1.0f, 1.0f},
        {"size_64x64.png", 64, 64, 64, 64, 1.0f, 1.0f},
        {"size_65x64.png", 65, 64, 128, 64, 0.5078125f, 1.0f},
        {"sheet_40.png", 120, 120, 128, 128, 0.9375f, 0.9375f},
        {"full_800x600.jpg", 800, 600, 1024, 1024, 0.78125f, 0.5859375f},
    };
    for (bool padded : {false, true}) {
        padTextures = padded;
        for (const SizeCase& c : cases) {
            // A record that was placed, turned and mirrored before the load.
            Sprite sprite = {};
            place(sprite, 5, 6, 7, 8);
            sprite.angle = 30;
            sprite.mirrorX = sprite.mirrorY = 1;
            sprite.frame = makeFrameRect(1, 3, 2, 4);
            const std::string before = window.log();

            ASSERT_EQ(loadSprite(sprite, fixtureFolder, c.file), 0) << c.file;
            EXPECT_EQ(logSince(before), std::string("Texture ") + c.file + " loading ok\n");
            EXPECT_NE(sprite.textureId, 0u) << c.file;
            EXPECT_EQ(sprite.imageWidth, c.width) << c.file;
            EXPECT_EQ(sprite.imageHeight, c.height) << c.file;
            EXPECT_EQ(sprite.textureWidth, padded ? c.paddedWidth : c.width) << c.file;
            EXPECT_EQ(sprite.textureHeight, padded ? c.paddedHeight : c.height) << c.file;
            EXPECT_EQ(sprite.frame.left, 0) << c.file;
            EXPECT_EQ(sprite.frame.top, 0) << c.file;
            EXPECT_EQ(sprite.frame.right, c.width) << c.file;
            EXPECT_EQ(sprite.frame.bottom, c.height) << c.file;
            EXPECT_EQ(sprite.drawWidth, c.width) << c.file;
            EXPECT_EQ(sprite.drawHeight, c.height) << c.file;
            EXPECT_EQ(sprite.x, 0.0f) << c.file;
            EXPECT_EQ(sprite.y, 0.0f) << c.file;
            EXPECT_EQ(sprite.angle, 0.0f) << c.file;
            EXPECT_EQ(sprite.mirrorX, 0) << c.file;
            EXPECT_EQ(sprite.mirrorY, 0) << c.file;
            EXPECT_EQ(sprite.texLeft, 0.0f) << c.file;
            EXPECT_EQ(sprite.texTop, 0.0f) << c.file;
            EXPECT_EQ(sprite.texelCoordinates, padded ? 0 : 1) << c.file;
            EXPECT_FLOAT_EQ(sprite.texRight, padded ? c.paddedRight : c.width) << c.file;
            EXPECT_FLOAT_EQ(sprite.texBottom, padded ? c.paddedBottom : c.height) << c.file;
        }
    }
    padTextures = false;
}

TEST_F(SpriteWindow, AFailedLoadLogsOneLineAndLeavesTheRecordAndItsTextureAlone) {
    std::filesystem::create_directory(window.folder.file("other"));
    writeFile(window.folder.file("other/broken.png"), "not a picture at all\n");
    // Opening a pipe for reading waits for a writer that never comes.
    ASSERT_EQ(mkfifo(window.folder.file("other/pipe.png").c_str(), 0644), 0);
    std::filesystem::create_directory(window.folder.file("other/folder.png"));
    struct FailCase {
        const char* folder;
        const char* file;
    };
    const FailCase cases[] = {{"fixtures/", "missing.png"},
                              {"other/", "broken.png"},
                              {"other/", "pipe.png"},
                              {"other/", "folder.png"},
                              {"fixtures/", "wide_5000x8.png"}};

    Sprite sprite = loaded("size_64x64.png");
    place(sprite, 100, 50, 200, 100);
    for (const FailCase& c : cases) {
        Sprite before;
        std::memcpy(&before, &sprite, sizeof sprite);
        const std::string logBefore = window.log();

        EXPECT_EQ(loadSprite(sprite, c.folder, c.file), 1) << c.file;
        EXPECT_EQ(logSince(logBefore), std::string("Texture ") + c.file + " ERROR\n");
        EXPECT_EQ(std::memcmp(&before, &sprite, sizeof sprite), 0) << c.file;
    }
    // The earlier texture is still alive: the sprite draws its white picture.
    clearTo(black);
    drawSprite(sprite);
    EXPECT_TRUE(pixelIs(200, 100, white));
}

TEST_F(SpriteWindow, PixelsKeepTheirAlpha) {
    const Rgb blue = {0, 0, 255};
    clearTo(blue);

    // Half-transparent red over blue mixes the two.
    Sprite half = loaded("half_alpha.png");
    place(half, 100, 100, 100, 100);
    drawSprite(half);
    EXPECT_TRUE(pixelIs(150, 150, {128, 0, 127}));

    // An RGB picture with a transparent colour lets the clear colour
    // through where it has that colour.
    Sprite keyed = loaded("keyed_rgb.png");
    place(keyed, 200, 100, 64, 32);
    drawSprite(keyed);
    EXPECT_TRUE(pixelIs(210, 110, blue));
    EXPECT_TRUE(pixelIs(250, 110, white));

    // A JPEG has no alpha and covers what lies under it.
    Sprite photo = loaded("full_800x600.jpg");
    place(photo, 300, 100, 80, 60);
    drawSprite(photo);
    EXPECT_TRUE(pixelIs(340, 130, {40, 120, 200}, 6));
}

TEST_F(SpriteWindow, ASpriteCoversExactlyItsWindowRectangle) {
    Sprite sprite = loaded("size_64x64.png");
    place(sprite, 100, 50, 200, 100);
    clearTo(black);
    drawSprite(sprite);
    // Two pixels in from each edge and two out (linear filtering and the
    // 0.04 % projection slack blur less than that).
    const int inside[][2] = {{102, 52}, {297, 52}, {102, 147}, {297, 147}, {200, 100}};
    const int outside[][2] = {{97, 100}, {302, 100}, {200, 47}, {200, 152}, {97, 47}, {302, 152}};
    for (const auto& p : inside)
        EXPECT_TRUE(pixelIs(p[0], p[1], white));
    for (const auto& p : outside)
        EXPECT_TRUE(pixelIs(p[0], p[1], black));

    // Turned 90 degrees counter-clockwise about its bottom-left corner
    // (100, 150) the quad stands to the left of that corner.
    clearTo(black);
    sprite.angle = 90.0f;
    drawSprite(sprite);
    EXPECT_TRUE(pixelIs(50, 100, white));
    EXPECT_TRUE(pixelIs(200, 100, black));

    // A whole 800 by 600 picture, as loaded, fills the window to its corners.
    clearTo(black);
    Sprite full = loaded("full_800x600.jpg");
    drawSprite(full);
    for (const auto& p : {std::make_pair(1, 1), std::make_pair(798, 1), std::make_pair(1, 598),
                          std::make_pair(798, 598)})
        EXPECT_TRUE(pixelIs(p.first, p.second, {40, 120, 200}, 6));

    // A record that never got a picture draws nothing.
    clearTo(black);
    Sprite empty = {};
    place(empty, 100, 50, 200, 100);
    drawSprite(empty);
    EXPECT_TRUE(pixelIs(200, 100, black));
}

TEST_F(SpriteWindow, DrawFrameWalksTheSheetRowByRowAcrossTheTextureWidth) {
    struct FrameCase {
        int n;
        int left, top;
    };
    // 120 / 40 = 3 columns, and 128 / 40 = 3 padded: frame 3 starts the
    // second row.
    const FrameCase cases[] = {{0, 0, 0}, {2, 80, 0}, {3, 0, 40}, {4, 40, 40}, {8, 80, 80}};
    for (bool padded : {false, true}) {
        padTextures = padded;
        Sprite sheet = loaded("sheet_40.png");
        sheet.frame = makeFrameRect(0, 0, 40, 40);
        place(sheet, 200, 200, 40, 40);
        // A rectangle texture's coordinates count texels.
        const float side = padded ? 128.0f : 1.0f;
        for (const FrameCase& c : cases) {
            clearTo(black);
            drawFrame(sheet, c.n);
            EXPECT_EQ(sheet.frame.left, c.left) << c.n;
            EXPECT_EQ(sheet.frame.top, c.top) << c.n;
            EXPECT_EQ(sheet.frame.right, c.left + 40) << c.n;
            EXPECT_EQ(sheet.frame.bottom, c.top + 40) << c.n;
            EXPECT_FLOAT_EQ(sheet.texLeft, c.left / side) << c.n;
            EXPECT_FLOAT_EQ(sheet.texRight, (c.left + 40) / side) << c.n;
            EXPECT_FLOAT_EQ(sheet.texTop, c.top / side) << c.n;
            EXPECT_FLOAT_EQ(sheet.texBottom, (c.top + 40) / side) << c.n;
            EXPECT_TRUE(pixelIs(220, 220, sheetColours[c.n])) << "frame " << c.n;
        }

        // A negative frame number leaves the frame where it was and draws
        // nothing.
        clearTo(black);
        drawFrame(sheet, -1);
        EXPECT_EQ(sheet.frame.left, 80);
        EXPECT_EQ(sheet.frame.top, 80);
        EXPECT_TRUE(pixelIs(220, 220, black));
        padTextures = false;
    }
}

TEST(SheetFrame, FramesWiderThanTheTextureStackDownward) {
    // The menu strips: each band is as wide as the picture, so one column.
    Sprite strip = {};
    strip.textureWidth = 128;
    strip.textureHeight = 512;
    strip.frame = makeFrameRect(0, 0, 200, 50);
    drawFrame(strip, 2);
    EXPECT_EQ(strip.frame.left, 0);
    EXPECT_EQ(strip.frame.right, 200);
    EXPECT_EQ(strip.frame.top, 100);
    EXPECT_EQ(strip.frame.bottom, 150);
    EXPECT_FLOAT_EQ(strip.texTop, 100 / 512.0f);
    EXPECT_FLOAT_EQ(strip.texBottom, 150 / 512.0f);
    // The same frame of a rectangle texture, in texels.
    strip.texelCoordinates = 1;
    drawFrame(strip, 2);
    EXPECT_FLOAT_EQ(strip.texTop, 100.0f);
    EXPECT_FLOAT_EQ(strip.texBottom, 150.0f);
}

TEST(DrawFrame, ASpriteWithoutAPictureIsLeftAlone) {
    // Never loaded: frame width 0, texture size 0; nothing to divide by.
    Sprite sprite = {};
    drawFrame(sprite, 3);
    Sprite zero = {};
    EXPECT_EQ(std::memcmp(&sprite, &zero, sizeof sprite), 0);

    // A frame set by the catalogue on a picture that failed to load: the
    // zero texture width gives one column, and the texture coordinates are
    // not divided by the zero texture size.
    sprite.frame = makeFrameRect(0, 0, 40, 40);
    drawFrame(sprite, 4);
    EXPECT_EQ(sprite.frame.left, 0);
    EXPECT_EQ(sprite.frame.top, 160);
    EXPECT_EQ(sprite.texRight, 0.0f);
    EXPECT_EQ(sprite.texBottom, 0.0f);
}

TEST_F(SpriteWindow, OnlyMirrorValueOneSwapsTextureEdges) {
    struct MirrorCase {
        uint8_t mirrorX, mirrorY;
        float left, right, top, bottom;
    };
    // Frame 1 of a sheet in a rectangle texture, whose coordinates count texels.
    const float a = 40.0f, b = 80.0f, c = 0.0f, d = 40.0f;
    const MirrorCase cases[] = {
        {0, 0, a, b, c, d}, {1, 0, b, a, c, d}, {0, 1, a, b, d, c},
        {1, 1, b, a, d, c}, {2, 2, a, b, c, d}, {255, 0, a, b, c, d},
    };
    Sprite sprite = loaded("sheet_40.png");
    sprite.frame = makeFrameRect(40, 0, 80, 40);
    for (const MirrorCase& m : cases) {
        sprite.mirrorX = m.mirrorX;
        sprite.mirrorY = m.mirrorY;
        refreshTexCoords(sprite);
        EXPECT_FLOAT_EQ(sprite.texLeft, m.left) << int(m.mirrorX) << " " << int(m.mirrorY);
        EXPECT_FLOAT_EQ(sprite.texRight, m.right) << int(m.mirrorX) << " " << int(m.mirrorY);
        EXPECT_FLOAT_EQ(sprite.texTop, m.top) << int(m.mirrorX) << " " << int(m.mirrorY);
        EXPECT_FLOAT_EQ(sprite.texBottom, m.bottom) << int(m.mirrorX) << " " << int(m.mirrorY);
    }

    // On screen: the top row of the sheet mirrored shows frame 2 at the left.
    sprite.frame = makeFrameRect(0, 0, 120, 40);
    sprite.mirrorX = 1;
    sprite.mirrorY = 0;
    refreshTexCoords(sprite);
    place(sprite, 100, 100, 120, 40);
    clearTo(black);
    drawSprite(sprite);
    EXPECT_TRUE(pixelIs(120, 120, sheetColours[2]));
    EXPECT_TRUE(pixelIs(200, 120, sheetColours[0]));
}

TEST_F(SpriteWindow, ResetFrameRestoresTheWholePictureButNotTheTextureCoordinates) {
    Sprite sheet = loaded("sheet_40.png");
    sheet.frame = makeFrameRect(0, 0, 40, 40);
    place(sheet, 200, 200, 40, 40);
    sheet.angle = 45;
    sheet.mirrorX = 1;
    drawFrame(sheet, 4);
    const Sprite drawn = sheet;

    resetFrame(sheet);
    EXPECT_EQ(sheet.frame.left, 0);
    EXPECT_EQ(sheet.frame.top, 0);
    EXPECT_EQ(sheet.frame.right, 120);
    EXPECT_EQ(sheet.frame.bottom, 120);
    EXPECT_EQ(sheet.drawWidth, 120.0f);
    EXPECT_EQ(sheet.drawHeight, 120.0f);
    EXPECT_EQ(sheet.x, 0.0f);
    EXPECT_EQ(sheet.y, 0.0f);
    EXPECT_EQ(sheet.angle, 0.0f);
    EXPECT_EQ(sheet.mirrorX, 0);
    EXPECT_EQ(sheet.texLeft, drawn.texLeft);
    EXPECT_EQ(sheet.texRight, drawn.texRight);
    EXPECT_EQ(sheet.texTop, drawn.texTop);
    EXPECT_EQ(sheet.texBottom, drawn.texBottom);
    EXPECT_EQ(sheet.textureId, drawn.textureId);
}

TEST(PointInSprite, EdgesAreOutside) {
    Sprite sprite = {};
    place(sprite, 100, 50, 200, 100);
    sprite.angle = 45; // ignored: the test uses the unturned box
    struct PointCase {
        int x, y;
        int inside;
    };
    const PointCase cases[] = {
        {100, 100, 0}, {101, 100, 1}, {300, 100, 0}, {299, 100, 1}, {200, 50, 0},
        {200, 51, 1},  {200, 150, 0}, {200, 149, 1}, {99, 49, 0},   {301, 151, 0},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(pointInSprite(sprite, c.x, c.y), c.inside) << c.x << ", " << c.y;

    // Menu items 50 pixels apart: the shared edge belongs to neither.
    Sprite upper = {};
    Sprite lower = {};
    place(upper, 271, 259, 258, 50);
    place(lower, 271, 309, 258, 50);
    EXPECT_EQ(pointInSprite(upper, 400, 309) + pointInSprite(lower, 400, 309), 0);
    EXPECT_EQ(pointInSprite(upper, 400, 308) + pointInSprite(lower, 400, 308), 1);
    EXPECT_EQ(pointInSprite(upper, 400, 310) + pointInSprite(lower, 400, 310), 1);
}
} // namespace
