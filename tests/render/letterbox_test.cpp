// Where the 800x600 picture lies on a surface of any size, and which game
// pixel a pointer on that surface stands on.
#include <gtest/gtest.h>

#include "render/letterbox.h"
#include "support/layout.h"

namespace {

TEST(Letterbox, TheLargestCentredRectangleOfTheGamesShape) {
    struct Case {
        int width;
        int height;
        Letterbox expected;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},       // a window: the whole of it
        {1920, 1080, {240, 0, 1440, 1080}}, // wide: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},   // tall: bars above and below
        {1366, 768, {171, 0, 1024, 768}},   // a common laptop screen
        {1365, 768, {170, 0, 1024, 768}},   // bars 341 wide together: the odd pixel goes right
        {1280, 800, {107, 0, 1066, 800}},   // no whole 4:3 width: rounded down to fit
        {1600, 1200, {0, 0, 1600, 1200}},   // 4:3 itself: no bars
        {640, 480, {0, 0, 640, 480}},       // smaller than the game
    };
    for (const Case& c : cases) {
        const Letterbox box = fitLetterbox(c.width, c.height);
        const Letterbox& e = c.expected;
        EXPECT_EQ(box.left, e.left) << c.width << "x" << c.height;
        EXPECT_EQ(box.top, e.top) << c.width << "x" << c.height;
        EXPECT_EQ(box.width, e.width) << c.width << "x" << c.height;
        EXPECT_EQ(box.height, e.height) << c.width << "x" << c.height;
    }
}

TEST(Letterbox, SurfacePointsTakeTheGamePixelUnderThem) {
    const Letterbox wide = fitLetterbox(1920, 1080);
    const Letterbox tall = fitLetterbox(1280, 1024);
    struct Case {
        const char* what;
        const Letterbox& box;
        int x;
        int y;
        GamePoint expected;
    };
    const Case cases[] = {
        {"top-left corner of the picture", wide, 240, 0, {0, 0}},
        {"bottom-right corner of the picture", wide, 1679, 1079, {799, 599}},
        {"centre of the screen", wide, 960, 540, {400, 300}},
        {"a game pixel is 1.8 surface pixels: 241 still shows pixel 0", wide, 241, 0, {0, 0}},
        {"and 242 shows pixel 1", wide, 242, 1, {1, 0}},
        {"left bar, just beside the picture", wide, 239, 300, {0, 166}},
        {"left bar, the screen's corner", wide, 0, 0, {0, 0}},
        {"right bar, just beside the picture", wide, 1680, 1079, {799, 599}},
        {"right bar, the screen's corner", wide, 1919, 0, {799, 0}},
        {"top bar", tall, 640, 0, {400, 0}},
        {"first row of the picture under the top bar", tall, 0, 32, {0, 0}},
        {"last row of the picture", tall, 1279, 991, {799, 599}},
        {"bottom bar", tall, 1279, 1023, {799, 599}},
    };
    for (const Case& c : cases) {
        const GamePoint point = surfaceToGame(c.box, c.x, c.y);
        EXPECT_EQ(point.x, c.expected.x) << c.what;
        EXPECT_EQ(point.y, c.expected.y) << c.what;
    }
}

// What the pointer lands on is where the pixel is drawn: the surface pixel
// at the centre of each game pixel's scaled square maps back to that game
// pixel, on every row and column, and a window's surface maps to itself.
TEST(Letterbox, EveryGamePixelIsReachedWhereItIsDrawn) {
    const int sizes[][2] = {{800, 600}, {1920, 1080}, {1280, 1024}, {1366, 768}, {1280, 800}};
    for (const auto& size : sizes) {
        const Letterbox box = fitLetterbox(size[0], size[1]);
        const double scaleX = static_cast<double>(box.width) / screenWidth;
        const double scaleY = static_cast<double>(box.height) / screenHeight;
        for (int g = 0; g < screenWidth; ++g) {
            const int x = box.left + static_cast<int>((g + 0.5) * scaleX);
            ASSERT_EQ(surfaceToGame(box, x, box.top).x, g)
                << size[0] << "x" << size[1] << " column " << g;
        }
        for (int g = 0; g < screenHeight; ++g) {
            const int y = box.top + static_cast<int>((g + 0.5) * scaleY);
            ASSERT_EQ(surfaceToGame(box, box.left, y).y, g)
                << size[0] << "x" << size[1] << " row " << g;
        }
    }
    const Letterbox window = fitLetterbox(screenWidth, screenHeight);
    for (int x = 0; x < screenWidth; x += 7)
        for (int y = 0; y < screenHeight; y += 7) {
            const GamePoint point = surfaceToGame(window, x, y);
            ASSERT_TRUE(point.x == x && point.y == y) << x << ", " << y;
        }
}
} // namespace

// A changed rectangle of game pixels, on the surface: with the places of
// the game pixels around it, which the scaled picture's filtering blends
// in, never beyond the letterbox.
TEST(Letterbox, GameRectanglesMapOntoTheSurfaceWithAGamePixelToSpare) {
    struct Case {
        Letterbox box;
        PixelRect rect;
        PixelRect expected;
    };
    const Letterbox window = {0, 0, 800, 600};
    const Letterbox wide = fitLetterbox(1920, 1080); // 240, 0, 1440 x 1080
    const Case cases[] = {
        {window, {80, 10, 42, 40}, {79, 9, 44, 42}},
        {window, {0, 0, 10, 10}, {0, 0, 11, 11}},
        {window, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {wide, {100, 100, 10, 10}, {418, 178, 22, 22}},
        {wide, {0, 0, 800, 600}, {240, 0, 1440, 1080}},
        {wide, {795, 595, 5, 5}, {240 + 1429, 1069, 11, 11}},
    };
    for (const Case& c : cases) {
        const PixelRect got = gameRectOnSurface(c.box, c.rect);
        EXPECT_EQ(got.left, c.expected.left) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(got.top, c.expected.top) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(got.width, c.expected.width) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(got.height, c.expected.height) << c.rect.left << "," << c.rect.top;
    }
    EXPECT_EQ(gameRectOnSurface(wide, {5, 5, 0, 3}).width, 0);
}
