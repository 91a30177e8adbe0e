// Reading and decoding pictures, as the loading thread does: no window and
// no OpenGL.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SDL.h"
#include "render/picture_file.h"
#include "render/texture_size.h"
#include "support/paths.h"
#include "temp_folder.h"

#ifndef KALMORA_RENDER_FIXTURES
#error "KALMORA_RENDER_FIXTURES must name tests/render/fixtures"
#endif

namespace {
struct Rgba {
    int r, g, b, a;
};

Rgba pixelAt(const SDL_Surface& image, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(image.pixels) + y * image.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 0) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << "), expected ("
           << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

struct PictureFile : ::testing::Test {
    PictureFile() { baseDir = KALMORA_RENDER_FIXTURES "/"; }
    ~PictureFile() override { baseDir.clear(); }
};

// Each kind of picture comes out as RGBA bytes in memory, its size that of
// the picture.
TEST_F(PictureFile, EveryPictureBecomesRgbaBytesOfItsOwnSize) {
    struct Case {
        const char* file;
        int width, height;
        int x, y;
        Rgba colour;
        int tolerance;
    };
    const Case cases[] = {
        // Alpha is copied, not blended into the empty image.
        {"half_alpha.png", 32, 32, 5, 5, {255, 0, 0, 128}, 0},
        // The transparent colour of an RGB picture is left out, transparent...
        {"keyed_rgb.png", 32, 32, 5, 5, {0, 0, 0, 0}, 0},
        // ...and the rest stays opaque.
        {"keyed_rgb.png", 32, 32, 25, 5, {255, 255, 255, 255}, 0},
        // A JPEG's packed red, green, blue, made opaque.
        {"full_800x600.jpg", 800, 600, 400, 300, {40, 120, 200, 255}, 6},
        {"full_800x600.jpg", 800, 600, 799, 599, {40, 120, 200, 255}, 6},
        {"size_65x64.png", 65, 64, 64, 63, {255, 255, 255, 255}, 0},
    };
    for (const Case& c : cases) {
        const PreparedPicture picture = preparePicture("", c.file, largestPicturePixels);
        ASSERT_NE(picture.image, nullptr) << c.file;
        EXPECT_EQ(picture.width, c.width) << c.file;
        EXPECT_EQ(picture.height, c.height) << c.file;
        EXPECT_EQ(picture.image->w, c.width) << c.file;
        EXPECT_EQ(picture.image->h, c.height) << c.file;
        EXPECT_EQ(picture.image->format->BytesPerPixel, 4) << c.file;
        EXPECT_TRUE(near(pixelAt(*picture.image, c.x, c.y), c.colour, c.tolerance))
            << c.file << " at " << c.x << ", " << c.y;
        SDL_FreeSurface(picture.image);
    }
}

// The pixel budget counts the texture the picture would become, padding
// included: 65 by 64 pixels are 128 by 64 once padded.
TEST_F(PictureFile, APictureBeyondTheBudgetIsNotRead) {
    const PreparedPicture within = preparePicture("", "size_65x64.png", 128 * 64);
    EXPECT_NE(within.image, nullptr);
    SDL_FreeSurface(within.image);
    const PreparedPicture beyond = preparePicture("", "size_65x64.png", 128 * 64 - 1);
    EXPECT_EQ(beyond.image, nullptr);
    EXPECT_EQ(beyond.width, 0);
    EXPECT_EQ(beyond.height, 0);
}

// A file is read whole before it is checked, so its size is bounded before
// that: the same picture with bytes after its end is read up to the bound,
// and refused past it.
TEST_F(PictureFile, AFileLargerThanAPictureMayBeIsNotRead) {
    TempFolder folder;
    const std::string picture = readFile(KALMORA_RENDER_FIXTURES "/size_65x64.png");
    for (const int64_t size : {largestPictureFileBytes, largestPictureFileBytes + 1}) {
        std::string padded = picture;
        padded.resize(static_cast<std::size_t>(size), '\0');
        writeFile(folder.file("padded.png"), padded);
        baseDir = folder.path;
        const PreparedPicture read = preparePicture("", "padded.png", largestPicturePixels);
        EXPECT_EQ(read.image != nullptr, size <= largestPictureFileBytes) << size << " bytes";
        SDL_FreeSurface(read.image);
    }
}
} // namespace
