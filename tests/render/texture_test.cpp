#include <gtest/gtest.h>

#include "SDL.h"
#include "render/gl.h"
#include "render/picture_file.h"
#include "render/present.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "render/texture_size.h"
#include "render_fixtures.h"

namespace {
using TextureWindow = FixtureWindow;

SDL_Surface* imageOf(const char* file) {
    return preparePicture(fixtureFolder, file, largestPicturePixels).image;
}

// The whole 128-pixel padded texture of a 65-pixel picture, drawn 1:1: the
// picture shows, the padding beside it lets the clear colour through.
TEST_F(TextureWindow, APaddedTextureIsTransparentBeyondThePicture) {
    padTextures = true;
    Sprite padded = {};
    ASSERT_EQ(loadSprite(padded, fixtureFolder, "size_65x64.png"), 0);
    EXPECT_EQ(padded.textureWidth, 128);
    padded.texRight = 1.0f;
    padded.x = 400;
    padded.y = 300;
    padded.drawWidth = 128;
    padded.drawHeight = 64;
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    beginFrame();
    drawSprite(padded);
    EXPECT_TRUE(pixelIs(430, 330, white));
    EXPECT_TRUE(pixelIs(500, 330, {0, 0, 255}));
    padTextures = false;
}

// A holder's old texture goes when it takes a new one, and only its own:
// a name it still holds from before may be another holder's by now.
TEST_F(TextureWindow, ReplacingDeletesOnlyTheHoldersOwnTexture) {
    SDL_Surface* image = imageOf("size_64x64.png");
    ASSERT_NE(image, nullptr);
    int first = 0;
    int second = 0;
    const Texture a = replaceTexture(*image, &first, 0);
    ASSERT_NE(a.name, 0u);
    EXPECT_EQ(a.width, 64);
    EXPECT_EQ(a.height, 64);
    // Another holder naming a's texture as its own old one leaves it alone.
    const Texture b = replaceTexture(*image, &second, a.name);
    ASSERT_NE(b.name, 0u);
    EXPECT_TRUE(glIsTexture(a.name));
    // Its holder replacing it deletes it.
    const Texture c = replaceTexture(*image, &first, a.name);
    ASSERT_NE(c.name, 0u);
    EXPECT_FALSE(glIsTexture(a.name));
    EXPECT_TRUE(glIsTexture(b.name));
    SDL_FreeSurface(image);
}

TEST(OffersRectangleTextures, FromOpenGl31OrAnExtensionNamedWhole) {
    struct Case {
        const char* version;
        const char* extensions;
        bool rectangles;
    };
    const Case cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "", true},
        {"3.1", nullptr, true},
        {"10.0", nullptr, true},
        {"3.0 Mesa 10.1", "GL_ARB_multitexture GL_EXT_bgra", false},
        {"2.1", "GL_ARB_multitexture GL_ARB_texture_rectangle", true},
        {"1.5.0 NVIDIA", "GL_NV_texture_rectangle GL_EXT_bgra", true},
        {"1.4", "GL_EXT_texture_rectangle", true},
        // Textures of any size addressed by fraction are not what is asked.
        {"2.0", "GL_ARB_texture_non_power_of_two", false},
        // Only a whole name counts.
        {"1.4", "GL_ARB_texture_rectangle_x GL_X_GL_ARB_texture_rectangle", false},
        {"1.1", nullptr, false},
        {"3", nullptr, false},
        {nullptr, nullptr, false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offersRectangleTextures(c.version, c.extensions), c.rectangles)
            << (c.version ? c.version : "null") << " / " << (c.extensions ? c.extensions : "null");
}
} // namespace
